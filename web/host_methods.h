// The host activity's static methods in the browser: the share dialogs open the system's share
// sheet (Web Share) where the browser has one and the service's share page in a new tab where
// not; web pages open in a new tab, http and https only; the ranking keeps the local boards in
// the save folder, written back to IndexedDB with every new best, and opens the game's ranking
// panel over the running screen.
#pragma once

#include "app/ranking_standings_source.h"
#include "engine/host/host_bridge.h"
#include "host/ranking_boards.h"

namespace web {

/// Registers the six methods on `bridge` under the game's host class; `boards` and `standings`
/// (the online ranking's standings for the panel, null while there is none) must outlive the
/// registration.
void registerHostMethods(engine::HostBridge& bridge, host::RankingBoards& boards,
                         pawsprint::StandingsSource* standings = nullptr);

}  // namespace web
