// The host activity's static methods in the browser: the share dialogs open the system's share
// sheet (Web Share) where the browser has one and the service's share page in a new tab where
// not; web pages open in a new tab, http and https only; the ranking keeps the local boards in
// the save folder, written back to IndexedDB with every new best, hands the values to the online
// ranking of the page's origin, and opens the game's ranking panel over the running screen, fed
// the global boards that ranking fetched.
#pragma once

#include "engine/host/host_bridge.h"
#include "host/ranking_boards.h"
#include "ranking/client/async_ranking.h"

namespace web {

/// Registers the six methods on `bridge` under the game's host class; `boards` and `online` (null
/// when the ranking stays local) must outlive the registration.
void registerHostMethods(engine::HostBridge& bridge, host::RankingBoards& boards,
                         ranking::AsyncRanking* online);

}  // namespace web
