#include "desktop/host_methods.h"

#include <string>

#include "engine/core/log.h"
#include "host/global_standings_text.h"
#include "host/web_address.h"

namespace desktop {
namespace {

constexpr std::string_view kText = "(Ljava/lang/String;)V";
constexpr std::string_view kNothing = "()V";
constexpr std::string_view kTwoIntegers = "(II)V";

// The bridge has checked the arguments against the signature before a method runs.
const std::string& text(const engine::HostArguments& arguments) {
  return std::get<std::string>(arguments.at(0));
}
int integer(const engine::HostArguments& arguments, std::size_t index) {
  return std::get<int>(arguments.at(index));
}

}  // namespace

void registerHostMethods(engine::HostBridge& bridge, std::string_view className, Browser& browser,
                         host::RankingBoards& boards, ranking::OnlineRanking* online,
                         std::ostream& out) {
  bridge.registerStaticMethod(className, "openTweetDialog", kText,
                              [&browser](const engine::HostArguments& arguments) {
                                browser.open(host::tweetAddress(text(arguments)));
                              });
  bridge.registerStaticMethod(className, "openFacebookDialog", kText,
                              [&browser](const engine::HostArguments& arguments) {
                                browser.open(host::facebookShareAddress(text(arguments)));
                              });
  bridge.registerStaticMethod(
      className, "openUrl", kText,
      [&browser](const engine::HostArguments& arguments) { browser.open(text(arguments)); });
  bridge.registerStaticMethod(
      className, "initLobi", kNothing, [&boards](const engine::HostArguments&) {
        boards.load();
        engine::log(engine::LogLevel::Info, "ranking", "local ranking boards in " + boards.path());
      });
  bridge.registerStaticMethod(className, "sendRankingLobi", kTwoIntegers,
                              [&boards, online](const engine::HostArguments& arguments) {
                                boards.submit(integer(arguments, 0), integer(arguments, 1));
                                if (online != nullptr) {
                                  online->send(integer(arguments, 0), integer(arguments, 1));
                                }
                              });
  bridge.registerStaticMethod(className, "showRankingLobi", kNothing,
                              [&boards, online, &out](const engine::HostArguments&) {
                                host::printBoards(out, boards, online);
                                if (online != nullptr) {
                                  online->requestStandings();
                                }
                                out.flush();
                              });
}

}  // namespace desktop
