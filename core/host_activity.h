// The host activity the game reaches for sharing, web pages and the ranking: its class name, the
// method names and signatures the host must offer, and the web addresses the game opens.
#pragma once

#include <string>
#include <string_view>

#include "engine/host/host_bridge.h"

namespace pawsprint::host_activity {

/// The class whose static methods the host registers.
inline constexpr std::string_view kClassName = "com/pawsprint/game/AppActivity";

inline constexpr std::string_view kTextSignature = "(Ljava/lang/String;)V";
inline constexpr std::string_view kNoArgumentSignature = "()V";
inline constexpr std::string_view kTwoIntegerSignature = "(II)V";

inline constexpr std::string_view kOpenTweetDialog = "openTweetDialog";
inline constexpr std::string_view kOpenFacebookDialog = "openFacebookDialog";
inline constexpr std::string_view kOpenUrl = "openUrl";
inline constexpr std::string_view kInitLobi = "initLobi";
inline constexpr std::string_view kShowRankingLobi = "showRankingLobi";
inline constexpr std::string_view kSendRankingLobi = "sendRankingLobi";
/// A run starts (text: its start, game/run_start.h) and ends (text: its outcome): the host
/// records the touches between them as the run's proof.
inline constexpr std::string_view kRunBegan = "runBegan";
inline constexpr std::string_view kRunEnded = "runEnded";
/// Ends the program (a desktop host); a host without it (a phone, a browser tab) is left by its
/// system, and the game offers no way to quit.
inline constexpr std::string_view kQuitGame = "quitGame";

/// Whether the host offers `method` with `signature`.
bool offers(std::string_view method, std::string_view signature);

/// The four pages the game links to. Settings: the host may replace the defaults.
struct WebAddresses {
  std::string storePage = "https://pawsprint.example/store";
  std::string otherAppsPage = "https://pawsprint.example/apps";
  std::string homepage = "https://pawsprint.example/";
  std::string socialPage = "https://pawsprint.example/social";
};

/// Calls `method` of the host activity; a host without it does nothing.
void call(std::string_view method, std::string_view signature,
          const engine::HostArguments& arguments);

/// The addresses in force.
const WebAddresses& webAddresses();
/// Replaces the addresses (the desktop host reads them from its settings).
void setWebAddresses(WebAddresses addresses);

}  // namespace pawsprint::host_activity
