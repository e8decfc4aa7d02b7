/*
 * Checks a bridge that finds host functions by class, method name and signature together and runs
 * them with a list of typed arguments. Registration refuses signatures the bridge cannot handle,
 * and a call is refused when nothing matches or the arguments do not fit; both kinds of refusal
 * are logged. The tests capture those log lines through a scoped sink, and use a recording variant
 * to see calls whether or not a method was found. The accessor test installs a local bridge
 * globally and has to remove it again.
 */
#include "engine/host/host_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/recording_host.h"

namespace {

using engine::HostArguments;
using engine::HostBridge;
using engine::RecordingHost;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kActivity = "org/example/pawsprint/AppActivity";
// In JNI notation: one String parameter, returning void.
constexpr const char* kText = "(Ljava/lang/String;)V";

// Collects log lines while it lives.
class LogLines {
 public:
  // The sink holds this object's address, so a LogLines must stay where it was built. Instances
  // may nest as long as they end in reverse order, each putting back the sink it found.
  LogLines()
      : previous_(engine::setLogSink(
            [this](engine::LogLevel, std::string_view, std::string_view message) {
              // Copied into a string, since the view need not outlive the call to the sink.
              lines_.emplace_back(message);
            })) {}
  ~LogLines() { engine::setLogSink(std::move(previous_)); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Declared before previous_, whose initializer installs the sink: members are built in this
  // order, so the vector exists before a line can arrive.
  std::vector<std::string> lines_;
  engine::LogSink previous_;
};

struct GameMethod {
  const char* name;
  const char* signature;
  HostArguments arguments;
};

// The host methods the game calls, with arguments of the shapes it passes.
const std::vector<GameMethod>& gameMethods() {
  // Covers no arguments, text with bytes outside ASCII, and two integers, one of them large but
  // still within 32 bits. The list is static, so references to its entries stay valid.
  static const std::vector<GameMethod> methods = {
      {"openTweetDialog", kText, {std::string("I ran 1234 m! #PawSprint")}},
      {"openFacebookDialog", kText, {std::string("\xe7\x8c\xab 1234 m")}},
      {"openUrl", kText, {std::string("https://example.org/pawsprint")}},
      {"initLobi", "()V", {}},
      {"sendRankingLobi", "(II)V", {3, 999999999}},
      {"showRankingLobi", "()V", {}},
  };
  return methods;
}

TEST(HostBridge, EachRegisteredMethodRunsWithExactlyItsArguments) {
  HostBridge bridge;
  std::vector<std::string> ran;
  std::vector<HostArguments> received;
  for (const GameMethod& game : gameMethods()) {
    // The name is captured by value because the loop variable is gone by the time the function
    // runs; the two result lists are captured by reference and are still there.
    ASSERT_TRUE(bridge.registerStaticMethod(kActivity, game.name, game.signature,
                                            [&, name = game.name](const HostArguments& args) {
                                              ran.emplace_back(name);
                                              received.push_back(args);
                                            }));
  }
  for (const GameMethod& game : gameMethods()) {
    SCOPED_TRACE(game.name);
    // Emptied before each call, so a method that ran by mistake shows up as an extra element.
    ran.clear();
    received.clear();
    EXPECT_TRUE(bridge.callStaticVoidMethod(kActivity, game.name, game.signature, game.arguments));
    EXPECT_THAT(ran, ElementsAre(game.name));
    EXPECT_THAT(received, ElementsAre(game.arguments));
  }
}

TEST(HostBridge, OnlyTheExactClassNameAndSignatureFindAMethodAndMissesAreLoggedOnce) {
  HostBridge bridge;
  int runs = 0;
  bridge.registerStaticMethod(kActivity, "openUrl", kText,
                              [&runs](const HostArguments&) { ++runs; });
  // Each row differs from the registered method in one part alone: the class, the case of one
  // letter in the name, or the signature.
  struct Miss {
    const char* className;
    const char* name;
    const char* signature;
  };
  const Miss misses[] = {
      {"org/example/Other", "openUrl", kText},
      {kActivity, "openurl", kText},
      {kActivity, "openUrl", "(Ljava/lang/String;I)V"},
  };
  LogLines log;
  for (const Miss& miss : misses) {
    SCOPED_TRACE(miss.className + std::string(".") + miss.name + miss.signature);
    const HostArguments arguments{std::string("https://example.org")};
    EXPECT_FALSE(bridge.callStaticVoidMethod(miss.className, miss.name, miss.signature, arguments));
    // The repeat is refused like the first call but must add no log line: six calls, three lines.
    EXPECT_FALSE(bridge.callStaticVoidMethod(miss.className, miss.name, miss.signature, arguments));
  }
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(log.lines().size(), 3u);  // one per missing method, not one per call
  EXPECT_THAT(log.lines()[2], HasSubstr("openUrl(Ljava/lang/String;I)V"));
}

TEST(HostBridge, ArgumentsThatDoNotFitTheSignatureAreRefusedAndLogged) {
  struct Case {
    const char* signature;
    HostArguments arguments;
  };
  // Too few arguments, the wrong type and too many, for both text and integers. Text holding
  // digits is not converted to an integer.
  const Case cases[] = {
      {kText, {}},
      {kText, {7}},
      {kText, {std::string("a"), std::string("b")}},
      {"(II)V", {1}},
      {"(II)V", {std::string("1"), 2}},
      {"()V", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature + std::string(" with ") + std::to_string(c.arguments.size()));
    HostBridge bridge;
    int runs = 0;
    // Registered under the very signature that is called, so the lookup succeeds and the refusal
    // can come from the argument check alone.
    bridge.registerStaticMethod(kActivity, "method", c.signature,
                                [&runs](const HostArguments&) { ++runs; });
    LogLines log;
    EXPECT_FALSE(bridge.callStaticVoidMethod(kActivity, "method", c.signature, c.arguments));
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("do not fit"));
  }
}

TEST(HostBridge, SignaturesItCannotBridgeAreRefusedAtRegistration) {
  // Among these are a return type other than void, parameter types other than int and String, a
  // class name without its semicolon, missing parentheses and text after the return type.
  const char* const signatures[] = {
      "",     "()I", "(Z)V",  "(J)V", "(Ljava/lang/String)V", "(Ljava/lang/Object;)V",
      "II)V", "(II", "(I)VV", "()",
  };
  for (const char* signature : signatures) {
    SCOPED_TRACE(signature);
    HostBridge bridge;
    LogLines log;
    EXPECT_FALSE(
        bridge.registerStaticMethod(kActivity, "method", signature, [](const HostArguments&) {}));
    // A refused registration must leave no entry that a later call could find.
    EXPECT_FALSE(bridge.hasStaticMethod(kActivity, "method", signature));
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST(HostBridge, ALaterRegistrationReplacesAndUnregisteringRemoves) {
  HostBridge bridge;
  std::string last;
  bridge.registerStaticMethod(kActivity, "initLobi", "()V",
                              [&last](const HostArguments&) { last = "first"; });
  bridge.registerStaticMethod(kActivity, "initLobi", "()V",
                              [&last](const HostArguments&) { last = "second"; });
  EXPECT_TRUE(bridge.callStaticVoidMethod(kActivity, "initLobi", "()V", {}));
  EXPECT_EQ(last, "second");
  // True means an entry was removed, so the second attempt gives false.
  EXPECT_TRUE(bridge.unregisterStaticMethod(kActivity, "initLobi", "()V"));
  EXPECT_FALSE(bridge.unregisterStaticMethod(kActivity, "initLobi", "()V"));
  EXPECT_FALSE(bridge.callStaticVoidMethod(kActivity, "initLobi", "()V", {}));
}

TEST(HostBridge, AMethodMayWithdrawItselfWhileItRuns) {
  HostBridge bridge;
  std::string seen;
  bridge.registerStaticMethod(kActivity, "openUrl", kText,
                              [&bridge, &seen](const HostArguments& arguments) {
                                // This removes the bridge's entry for the function now running.
                                // The next line still uses its captures and arguments, so the
                                // bridge has to keep both alive until the function returns.
                                bridge.unregisterStaticMethod(kActivity, "openUrl", kText);
                                seen = std::get<std::string>(arguments.at(0));  // still alive
                              });
  EXPECT_TRUE(bridge.callStaticVoidMethod(kActivity, "openUrl", kText,
                                          {std::string("https://example.org")}));
  EXPECT_EQ(seen, "https://example.org");
  EXPECT_FALSE(bridge.hasStaticMethod(kActivity, "openUrl", kText));
}

TEST(RecordingHost, RecordsFoundAndMissingCallsInOrder) {
  RecordingHost host;
  host.registerStaticMethod(kActivity, "initLobi", "()V", [](const HostArguments&) {});
  host.callStaticVoidMethod(kActivity, "initLobi", "()V", {});
  // Nothing is registered under this name, yet the call is recorded, marked as missing.
  host.callStaticVoidMethod(kActivity, "sendRankingLobi", "(II)V", {0, 1520});
  host.callStaticVoidMethod(kActivity, "sendRankingLobi", "(II)V", {8, 40});
  ASSERT_EQ(host.calls().size(), 3u);
  EXPECT_EQ(host.calls()[0].text(), std::string(kActivity) + ".initLobi()V()");
  EXPECT_EQ(host.calls()[1].text(),
            std::string(kActivity) + ".sendRankingLobi(II)V(0, 1520) [missing]");
  // The last field says whether a method was found.
  EXPECT_EQ(host.calls()[2],
            (engine::HostCall{kActivity, "sendRankingLobi", "(II)V", {8, 40}, false}));
  EXPECT_EQ(host.callsTo("sendRankingLobi").size(), 2u);
}

TEST(HostBridgeAccessor, FallsBackToAnEmptyBridgeAndReachesAnInstalledOne) {
  EXPECT_FALSE(engine::hostBridge().callStaticVoidMethod(kActivity, "showRankingLobi", "()V", {}));
  // Taken before another bridge is installed, to show later that clearing returns to this same
  // object.
  HostBridge& fallback = engine::hostBridge();

  RecordingHost host;
  engine::setHostBridge(&host);
  engine::hostBridge().callStaticVoidMethod(kActivity, "showRankingLobi", "()V", {});
  // Must come before the local host goes out of scope, or the accessor would keep a dangling
  // pointer.
  engine::setHostBridge(nullptr);

  EXPECT_EQ(&engine::hostBridge(), &fallback);
  // One call, not two: the one made before installation went to the fallback.
  ASSERT_EQ(host.calls().size(), 1u);
  EXPECT_EQ(host.calls()[0].methodName, "showRankingLobi");
}

}  // namespace
