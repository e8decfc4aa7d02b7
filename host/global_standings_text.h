// The boards as small text tables, which the hosts print when the ranking button is pressed: the
// local ones, and the latest global standings (the top rows of each board and the player's own
// rank).
#pragma once

#include <ostream>

#include "host/ranking_boards.h"
#include "ranking/client/global_ranking.h"

namespace host {

void printGlobalStandings(std::ostream& out, const ranking::GlobalStandings& standings);

/// The local boards, then with an online ranking (`online` not null) its latest standings or that
/// none came yet.
void printBoards(std::ostream& out, const RankingBoards& boards,
                 const ranking::GlobalRanking* online);

}  // namespace host
