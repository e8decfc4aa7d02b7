// The host activity's static methods on the desktop: share dialogs and web pages open the
// browser, the ranking methods keep the boards in a local file and open the game's ranking panel
// over the running screen, and with an online ranking also hand the values to its uploader and
// feed the panel the global boards it fetched.
#pragma once

#include <string_view>

#include "desktop/browser_launcher.h"
#include "engine/host/host_bridge.h"
#include "host/ranking_boards.h"
#include "ranking/client/online_ranking.h"

namespace desktop {

/// Registers the six methods on `bridge` under `className`. `browser`, `boards` and `online` (null
/// when the ranking stays local) must outlive the registration.
void registerHostMethods(engine::HostBridge& bridge, std::string_view className, Browser& browser,
                         host::RankingBoards& boards, ranking::OnlineRanking* online);

}  // namespace desktop
