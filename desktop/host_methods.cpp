/*
 * Connects calls the game makes on its host activity to the desktop's browser, ranking boards and
 * event queue. Registration only stores closures on the bridge; the work happens later, when the
 * game calls a method by class name, name and signature. The closures share the browser and the
 * boards by reference, so a score submitted through one shows up in the panel opened by another.
 * The ranking panel reads the local boards and, with an online ranking, its standings too.
 */
#include "desktop/host_methods.h"

#include <memory>
#include <string>

#include <SDL.h>

#include "app/ranking_panel.h"
#include "app/ranking_standings_source.h"
#include "core/host_activity.h"
#include "engine/core/log.h"
#include "host/ranking_panel_feed.h"
#include "host/web_address.h"

namespace desktop {
namespace {

namespace activity = pawsprint::host_activity;

// The bridge has checked the arguments against the signature before a method runs.
const std::string& text(const engine::HostArguments& arguments) {
  // The reference points into the argument list, so it holds only during the call. A missing
  // argument or one of another type throws here, which the signature check beforehand prevents.
  return std::get<std::string>(arguments.at(0));
}
int integer(const engine::HostArguments& arguments, std::size_t index) {
  return std::get<int>(arguments.at(index));
}

}  // namespace

void registerHostMethods(engine::HostBridge& bridge, std::string_view className, Browser& browser,
                         host::RankingBoards& boards, ranking::OnlineRanking* online) {
  // Shared by the method below and kept with the bridge, which goes before `online` does.
  std::shared_ptr<pawsprint::StandingsSource> standings;
  // Without an online ranking the pointer stays null, and the panel is later opened with a null
  // source.
  if (online != nullptr) {
    standings = std::make_shared<pawsprint::StandingsSourceOf<ranking::OnlineRanking>>(*online);
  }
  bridge.registerStaticMethod(className, activity::kOpenTweetDialog, activity::kTextSignature,
                              [&browser](const engine::HostArguments& arguments) {
                                browser.open(host::tweetAddress(text(arguments)));
                              });
  bridge.registerStaticMethod(className, activity::kOpenFacebookDialog, activity::kTextSignature,
                              [&browser](const engine::HostArguments& arguments) {
                                browser.open(host::facebookShareAddress(text(arguments)));
                              });
  // Unlike the two share methods, this passes the game's text on unchanged as the address.
  bridge.registerStaticMethod(
      className, activity::kOpenUrl, activity::kTextSignature,
      [&browser](const engine::HostArguments& arguments) { browser.open(text(arguments)); });
  // The boards are read when the game makes this call, not at registration.
  bridge.registerStaticMethod(className, activity::kInitLobi, activity::kNoArgumentSignature,
                              [&boards](const engine::HostArguments&) {
                                boards.load();
                                engine::log(engine::LogLevel::Info, "ranking",
                                            "local ranking boards in " + boards.path());
                              });
  bridge.registerStaticMethod(className, activity::kSendRankingLobi, activity::kTwoIntegerSignature,
                              [&boards](const engine::HostArguments& arguments) {
                                // The world boards take proven runs only (runEnded's proof).
                                boards.submit(integer(arguments, 0), integer(arguments, 1));
                              });
  // The game asks before it calls this (the title's quit question); the window loop then ends as
  // when the window is closed.
  bridge.registerStaticMethod(className, activity::kQuitGame, activity::kNoArgumentSignature,
                              [](const engine::HostArguments&) {
                                SDL_Event quit{};
                                quit.type = SDL_QUIT;
                                // SDL copies the event into its queue, so the local may go out of
                                // scope.
                                SDL_PushEvent(&quit);
                              });
  bridge.registerStaticMethod(
      className, activity::kShowRankingLobi, activity::kNoArgumentSignature,
      [&boards, online, standings](const engine::HostArguments&) {
        // An empty path means there is no save folder: the line then reads "local boards from
        // memory".
        engine::log(engine::LogLevel::Info, "ranking",
                    "ranking panel: local boards from " +
                        (boards.path().empty() ? std::string("memory") : boards.path()) +
                        (online != nullptr ? ", online standings" : ", no online ranking"));
        // The panel gets a bare pointer; the closure's own shared copy keeps the source alive
        // while the method stays registered.
        pawsprint::openRankingPanel(host::localRanking(boards), standings.get());
        if (online != nullptr) {
          online->requestStandings();
        }
      });
}

}  // namespace desktop
