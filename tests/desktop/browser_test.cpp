// Share dialogs and web pages reach the browser as exactly what would be started: xdg-open and one
// argument, the address, built from percent-encoded text; nothing but http and https is started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/browser_launcher.h"
#include "desktop/host_methods.h"
#include "engine/core/log.h"
#include "engine/host/host_bridge.h"
#include "host/ranking_boards.h"
#include "host/web_address.h"

namespace {

using desktop::Browser;
using Started = std::vector<std::vector<std::string>>;

// The fixture registers the host methods under this class name and calls them by it, so both sides
// have to use the same text.
constexpr std::string_view kClass = "com/pawsprint/game/AppActivity";
// JNI notation for a method that takes one String and returns nothing. The ranking methods have
// other signatures, so their test goes to the bridge directly instead of through call().
constexpr std::string_view kText = "(Ljava/lang/String;)V";

// The launcher holds a reference to the list, so the list has to outlive it. Returning true tells
// Browser that the program started, which keeps these tests off the path for addresses that could
// not be opened.
desktop::Launcher recordInto(Started& started) {
  return [&started](const std::vector<std::string>& arguments) {
    started.push_back(arguments);
    return true;
  };
}

// The host methods as the game calls them, through the bridge, with a launcher that starts nothing.
class HostMethods : public ::testing::Test {
 protected:
  HostMethods() : browser(recordInto(started)) {
    desktop::registerHostMethods(bridge, kClass, browser, boards, nullptr);
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so the tests still check
  // what was recorded before they index into it.
  void call(std::string_view method, std::string text) {
    ASSERT_TRUE(bridge.callStaticVoidMethod(kClass, method, kText, {std::move(text)}));
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // bridge goes before the browser and boards its methods work on, and the recorded list goes
  // last.
  Started started;
  Browser browser;
  host::RankingBoards boards{""};
  engine::HostBridge bridge;
};

struct EncodingCase {
  const char* text;
  const char* encoded;
};

// Without this, GoogleTest would print the raw bytes of the struct, which are two pointers. The
// encoded form is plain ASCII, so line breaks and Japanese text do not end up in the test listing.
std::ostream& operator<<(std::ostream& out, const EncodingCase& c) {
  return out << '"' << c.encoded << '"';
}

class PercentEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(PercentEncoding, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(host::percentEncode(GetParam().text), GetParam().encoded);
}

// Encoding works byte by byte: ね is the three bytes E3 81 AD in UTF-8 and becomes %E3%81%AD. A
// space becomes %20 and not '+', and a literal '+' becomes %2B, so the two stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Texts, PercentEncoding,
    ::testing::Values(EncodingCase{"I ran 120 m", "I%20ran%20120%20m"},
                      EncodingCase{"#PawSprint", "%23PawSprint"},
                      EncodingCase{"cats & fish", "cats%20%26%20fish"},
                      EncodingCase{"line one\nline two", "line%20one%0Aline%20two"},
                      EncodingCase{"\xE3\x81\xAD\xE3\x81\x93", "%E3%81%AD%E3%81%93"},  // ねこ
                      EncodingCase{"a+b=c?d/e%f", "a%2Bb%3Dc%3Fd%2Fe%25f"},
                      EncodingCase{"safe-_.~AZaz09", "safe-_.~AZaz09"}, EncodingCase{"", ""}));

TEST_F(HostMethods, TweetOpensTheShareAddressWithTheTextEncoded) {
  call("openTweetDialog",
       "120 m \xE3\x82\x92\xE8\xB5\xB0\xE3\x81\xA3\xE3\x81\x9F! #PawSprint & "
       "more\nhttps://pawsprint.example/");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(
      started[0],
      (std::vector<std::string>{
          "xdg-open",
          "https://twitter.com/intent/tweet?text=120%20m%20%E3%82%92%E8%B5%B0%E3%81%A3%E3%81%9F"
          "%21%20%23PawSprint%20%26%20more%0Ahttps%3A%2F%2Fpawsprint.example%2F"}));
}

// The first address in the text becomes the u parameter, and the whole text, address included,
// becomes the quote.
TEST_F(HostMethods, FacebookSharesTheAddressInTheTextAndQuotesTheText) {
  call("openFacebookDialog", "Best: 300 m #PawSprint https://pawsprint.example/store");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][1],
            "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fpawsprint.example%2Fstore"
            "&quote=Best%3A%20300%20m%20%23PawSprint%20https%3A%2F%2Fpawsprint.example%2Fstore");
  // The recorder only appends, so the list is emptied to make index 0 the second call. With no
  // address in the text, the u parameter is left out altogether.
  started.clear();
  call("openFacebookDialog", "no address here");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][1], "https://www.facebook.com/sharer/sharer.php?quote=no%20address%20here");
}

// An address is passed on unencoded, because its '?', '&' and '#' are part of its structure. The
// scheme is matched without regard to case, yet the spelling is kept.
TEST_F(HostMethods, OpenUrlOpensWebAddressesAsTheyAre) {
  call("openUrl", "https://pawsprint.example/store?id=1&ref=app#top");
  call("openUrl", "HTTP://Example.COM:8080/");
  EXPECT_EQ(started, (Started{{"xdg-open", "https://pawsprint.example/store?id=1&ref=app#top"},
                              {"xdg-open", "HTTP://Example.COM:8080/"}}));
}

// HostMethods already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RefusedAddress : public HostMethods, public ::testing::WithParamInterface<const char*> {};

// A refusal is silent towards the game: call() still expects the bridge to find and run the
// method, and only the empty list shows that nothing was started.
TEST_P(RefusedAddress, StartsNothing) {
  call("openUrl", GetParam());
  EXPECT_TRUE(started.empty()) << "started: " << (started.empty() ? "" : started[0].back());
}

// Besides other schemes, these cover bare paths, text a program would read as an option, addresses
// without a host, spaces and control characters, a user name before the host, and a host that
// begins with a dot.
INSTANTIATE_TEST_SUITE_P(
    NotWebAddresses, RefusedAddress,
    ::testing::Values("file:///etc/passwd", "FILE:///etc/passwd", "javascript:alert(1)",
                      "ftp://example.com/", "mailto:someone@example.com", "/etc/passwd", "--help",
                      "-e https://example.com", "https://", "http:///etc/passwd",
                      "https:example.com", " https://example.com", "https://example.com/a b",
                      "https://example.com/\n--version", "https://user@evil.example/",
                      "https://.hidden/", "https://example.com/\x1b[2J", ""));

// Each element of the list is one argument, so no quoting is needed: openUrl passes the characters
// through unchanged, while the tweet text has them percent-encoded.
TEST_F(HostMethods, ShellMetacharactersStayInsideTheOneArgument) {
  const std::string address = "https://example.com/a;b&&c|d`e`$(f)'g\"h<i>j*k\\l";
  call("openUrl", address);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", address}));

  started.clear();
  call("openTweetDialog", "$(rm -rf ~); `reboot` | cat /etc/passwd > x & echo 'y' \"z\"");
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(started[0].size(), 2u);
  EXPECT_EQ(started[0][1].find_first_of(" ;&|`$()'\"<>\n"), std::string::npos) << started[0][1];
}

// A scheme with no host after it is skipped and the search goes on; a space or a line break ends
// the address.
TEST(WebAddressSearch, FindsTheFirstUsableAddress) {
  EXPECT_EQ(host::findWebAddress("see http://a.example/x and https://b.example/"),
            "http://a.example/x");
  EXPECT_EQ(host::findWebAddress("broken https:// then https://c.example/y\nnext"),
            "https://c.example/y");
  EXPECT_EQ(host::findWebAddress("file:///etc/passwd"), "");
}

// The panel itself is tested over real screens (ranking_panel_test.cpp); without one running, the
// method still keeps its log line and opens nothing.
TEST_F(HostMethods, RankingMethodsKeepTheBestAndLogThePanel) {
  std::vector<std::string> lines;
  // setLogSink returns the sink it replaces. The new one refers to the local list, so the old one
  // is put back before that list goes away.
  const engine::LogSink previous =
      engine::setLogSink([&lines](engine::LogLevel, std::string_view tag, std::string_view line) {
        lines.push_back(std::string(tag) + ": " + std::string(line));
      });
  ASSERT_TRUE(bridge.callStaticVoidMethod(kClass, "initLobi", "()V", {}));
  // The arguments are the board and then the score. Board 0 gets 120 and then 90, which is lower
  // and changes nothing; board 8 keeps its own best.
  ASSERT_TRUE(bridge.callStaticVoidMethod(kClass, "sendRankingLobi", "(II)V", {0, 120}));
  ASSERT_TRUE(bridge.callStaticVoidMethod(kClass, "sendRankingLobi", "(II)V", {0, 90}));
  ASSERT_TRUE(bridge.callStaticVoidMethod(kClass, "sendRankingLobi", "(II)V", {8, 4500}));
  ASSERT_TRUE(bridge.callStaticVoidMethod(kClass, "showRankingLobi", "()V", {}));
  engine::setLogSink(previous);
  EXPECT_EQ(boards.best(0), 120);
  // 120 was the first score on this board, so there was no earlier best to remember, and 90 did
  // not turn 120 into one.
  EXPECT_EQ(boards.record(0).previous, std::nullopt) << "90 did not beat 120";
  EXPECT_EQ(boards.best(8), 4500);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ranking: ranking panel: local boards from memory, no online ranking");
  EXPECT_TRUE(started.empty());
}

// Children of this process, running or ended and not yet reaped.
int children() {
  int count = 0;
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  // With the error code, a /proc that cannot be opened gives an empty range instead of an
  // exception, and the count is 0.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Many entries in /proc are not processes and have no stat file, and a process can vanish
    // between the listing and the read.
    if (!std::getline(stat, line)) {
      continue;
    }
    // "PID (NAME) STATE PPID ...": the name may hold spaces, so read after its ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    std::string parent;
    // For "42 (my prog) S 17 ..." the rest is " S 17 ...", which gives state S and parent 17. The
    // search is for the last ')', since a name may contain one too.
    rest >> state >> parent;
    // A zombie keeps its entry until it is reaped, so it counts here as well. The comparison adds
    // 1 or 0.
    count += parent == self;
  }
  return count;
}

TEST(SpawnLauncher, ReapsEachProgramAsItEnds) {
  const desktop::Launcher launch = desktop::spawnLauncher();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(launch({"true"}));
  }
  // Nothing else is started, which used to be the only moment ended ones were reaped: each must
  // go of itself, not stay behind as a zombie.
  int left = children();
  // Waits at most 200 times 50 ms, or 10 seconds, and stops as soon as no child is left.
  for (int wait = 0; wait < 200 && left > 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    left = children();
  }
  EXPECT_EQ(left, 0);
}

}  // namespace

namespace {

// xdg-open that starts but finds no browser ends with a failure: the next poll hands the address
// to the unopened handler, once; a success or another program is no failure.
TEST(Browser, AnOpenerThatEndsInFailureShowsTheAddressOnTheNextPoll) {
  std::vector<std::string> unopened;
  desktop::Browser browser([](const std::vector<std::string>&) { return true; },
                           [&](std::string_view address) { unopened.emplace_back(address); });
  // The test calls the report itself, standing in for the launcher's waiting thread, so no program
  // has to run.
  const desktop::ExitReport report = browser.exitReport();
  report({"xdg-open", "https://a.example/"}, 3);
  report({"xdg-open", "https://b.example/"}, 0);
  report({"true"}, 1);
  EXPECT_TRUE(unopened.empty()) << "only on the game's thread, at the poll";
  browser.poll();
  EXPECT_EQ(unopened, std::vector<std::string>{"https://a.example/"});
  browser.poll();
  EXPECT_EQ(unopened.size(), 1u);
}

// The real launcher reports how a started program ended, from its waiting thread.
TEST(SpawnLauncher, ReportsTheExitCodeOfWhatItStarted) {
  std::mutex mutex;
  std::vector<int> codes;
  const desktop::Launcher launch =
      desktop::spawnLauncher([&](const std::vector<std::string>&, int code) {
        const std::lock_guard lock(mutex);
        codes.push_back(code);
      });
  ASSERT_TRUE(launch({"false"}));
  // At most 200 waits of 20 ms, about 4 seconds, for the report to arrive.
  for (int wait = 0; wait < 200; ++wait) {
    {
      // The inner block releases the lock before the sleep; holding it would keep the reporting
      // thread from adding its code.
      const std::lock_guard lock(mutex);
      if (!codes.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::lock_guard lock(mutex);
  EXPECT_EQ(codes, std::vector<int>{1});
}

}  // namespace
