// The local boards as the ranking panel's rows, for both hosts.
#pragma once

#include "app/ranking_rows.h"
#include "host/ranking_boards.h"

namespace host {

/// One row per board: the best, the day it was set and the best it beat.
pawsprint::LocalRanking localRanking(const RankingBoards& boards);

}  // namespace host
