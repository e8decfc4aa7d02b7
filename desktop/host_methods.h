// The host activity's static methods on the desktop: share dialogs and web pages open the
// browser, the ranking methods keep the boards in a local file and print them.
#pragma once

#include <ostream>
#include <string_view>

#include "desktop/browser_launcher.h"
#include "desktop/ranking_boards.h"
#include "engine/host/host_bridge.h"

namespace desktop {

/// Registers the six methods on `bridge` under `className`. `browser`, `boards` and `out` (where
/// the boards are printed) must outlive the registration.
void registerHostMethods(engine::HostBridge& bridge, std::string_view className, Browser& browser,
                         RankingBoards& boards, std::ostream& out);

}  // namespace desktop
