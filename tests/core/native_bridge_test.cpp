/*
 * Drives the native share and ranking functions and checks what reaches the host bridge: class
 * name, method name, signature string and arguments. The fixture installs one RecordingHost as the
 * global bridge before each test and detaches it afterwards. Calls are logged in order even when
 * no method is registered for them, and a handler registered for the same class, name and
 * signature also runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host_activity.h"
#include "core/native_lobi.h"
#include "core/native_share.h"
#include "engine/host/recording_host.h"

namespace {

using pawsprint::NativeLobi;
using pawsprint::NativeShare;

class NativeBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::setHostBridge(&host); }
  void TearDown() override { engine::setHostBridge(nullptr); }

  engine::RecordingHost host;
};

TEST_F(NativeBridgeTest, EachCallReachesTheHostMethodWithItsSignatureAndArguments) {
  NativeShare::openTweetDialog("I ran 120 m #PawSprint", true);
  NativeShare::openFacebookDialog("日本語 & more", false);
  NativeShare::openUrl("https://pawsprint.example/store");
  NativeLobi::initLobi();
  NativeLobi::sendRankingLobi(3, 1200);
  NativeLobi::showRankingLobi();

  struct Expected {
    const char* method;
    const char* signature;
    engine::HostArguments arguments;
  };
  // The two dialog calls pass true and false as their second argument, yet neither appears here:
  // just the text crosses to the host.
  const std::vector<Expected> expected = {
      {"openTweetDialog", "(Ljava/lang/String;)V", {std::string("I ran 120 m #PawSprint")}},
      {"openFacebookDialog", "(Ljava/lang/String;)V", {std::string("日本語 & more")}},
      {"openUrl", "(Ljava/lang/String;)V", {std::string("https://pawsprint.example/store")}},
      {"initLobi", "()V", {}},
      {"sendRankingLobi", "(II)V", {3, 1200}},
      {"showRankingLobi", "()V", {}},
  };
  // Must stop the test on a mismatch, because the loop indexes the log up to expected.size().
  ASSERT_EQ(host.calls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const engine::HostCall& call = host.calls()[i];
    EXPECT_EQ(call.className, pawsprint::host_activity::kClassName);
    EXPECT_EQ(call.methodName, expected[i].method);
    EXPECT_EQ(call.signature, expected[i].signature);
    EXPECT_EQ(call.arguments, expected[i].arguments);
    EXPECT_FALSE(call.found);  // nothing registered: the calls do nothing, and nothing breaks
  }
  // The result is 1 even though none of the six calls found a host method.
  EXPECT_EQ(NativeShare::getResult(), 1);
}

TEST_F(NativeBridgeTest, AHostThatOffersTheMethodGetsTheCall) {
  std::vector<int> sent;
  // Captures a local by reference, so the handler must not be called once this test body has
  // returned.
  host.registerStaticMethod(pawsprint::host_activity::kClassName, "sendRankingLobi", "(II)V",
                            [&](const engine::HostArguments& arguments) {
                              sent.push_back(std::get<int>(arguments[0]));
                              sent.push_back(std::get<int>(arguments[1]));
                            });
  NativeLobi::sendRankingLobi(8, 4321);
  EXPECT_EQ(sent, (std::vector<int>{8, 4321}));
  EXPECT_TRUE(host.calls().back().found);
}

}  // namespace
