#include "web/host_methods.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "app/ranking_panel.h"
#include "app/ranking_standings_source.h"
#include "core/host_activity.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "host/ranking_panel_feed.h"
#include "host/web_address.h"
#include "web/browser_store.h"

namespace web {
namespace {

namespace activity = pawsprint::host_activity;

// The share sheet with the text, or the service's share page (already checked) in a new tab when
// the browser has no sheet or refuses it; a player closing the sheet has answered.
// clang-format off
EM_JS(void, shareOnPage, (const char* text, const char* servicePage), {
  var message = UTF8ToString(text);
  var page = UTF8ToString(servicePage);
  function openPage() { window.open(page, "_blank", "noopener,noreferrer"); }
  if (navigator.share) {
    // Both C strings were copied into JavaScript strings above: this promise settles after the C++
    // call has returned, when their buffers may be gone.
    navigator.share({ text: message }).catch(function (error) {
      if (error.name != "AbortError") openPage();
    });
  } else {
    openPage();
  }
});

// A checked web address in a new tab, with no way back to the game's page.
EM_JS(void, openOnPage, (const char* address), {
  window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});
// clang-format on

const std::string& text(const engine::HostArguments& arguments) {
  // Throws if there is no first argument or it is not a string. The reference points into
  // `arguments` and is valid only as long as they are.
  return std::get<std::string>(arguments.at(0));
}

void share(const std::string& message, const std::string& servicePage) {
  // A rejected address ends the share altogether, even where the browser's sheet would have needed
  // only the message.
  if (!host::isWebAddress(servicePage)) {
    engine::log(engine::LogLevel::Warning, "share", "the share text is too long to share");
    return;
  }
  shareOnPage(message.c_str(), servicePage.c_str());
}

}  // namespace

void registerHostMethods(engine::HostBridge& bridge, host::RankingBoards& boards,
                         ranking::AsyncRanking* online) {
  // Shared by the method below and kept with the bridge, which goes before `online` does.
  std::shared_ptr<pawsprint::StandingsSource> standings;
  if (online != nullptr) {
    standings = std::make_shared<pawsprint::StandingsSourceOf<ranking::AsyncRanking>>(*online);
  }
  bridge.registerStaticMethod(activity::kClassName, activity::kOpenTweetDialog,
                              activity::kTextSignature, [](const engine::HostArguments& arguments) {
                                share(text(arguments), host::tweetAddress(text(arguments)));
                              });
  bridge.registerStaticMethod(activity::kClassName, activity::kOpenFacebookDialog,
                              activity::kTextSignature, [](const engine::HostArguments& arguments) {
                                share(text(arguments), host::facebookShareAddress(text(arguments)));
                              });
  bridge.registerStaticMethod(activity::kClassName, activity::kOpenUrl, activity::kTextSignature,
                              [](const engine::HostArguments& arguments) {
                                const std::string& address = text(arguments);
                                if (!host::isWebAddress(address)) {
                                  engine::log(engine::LogLevel::Warning, "browser",
                                              "refused to open " + engine::quotedText(address) +
                                                  ": only http and https addresses are opened");
                                  return;
                                }
                                openOnPage(address.c_str());
                              });
  bridge.registerStaticMethod(activity::kClassName, activity::kInitLobi,
                              activity::kNoArgumentSignature,
                              [&boards](const engine::HostArguments&) { boards.load(); });
  bridge.registerStaticMethod(
      activity::kClassName, activity::kSendRankingLobi, activity::kTwoIntegerSignature,
      [&boards](const engine::HostArguments& arguments) {
        // The world boards take proven runs only (runEnded's proof).
        boards.submit(std::get<int>(arguments.at(0)), std::get<int>(arguments.at(1)));
        persistSaveFolder();
      });
  bridge.registerStaticMethod(
      activity::kClassName, activity::kShowRankingLobi, activity::kNoArgumentSignature,
      [&boards, online, standings](const engine::HostArguments&) {
        pawsprint::openRankingPanel(host::localRanking(boards), standings.get());
        if (online != nullptr) {
          online->requestStandings();
        }
      });
}

}  // namespace web
