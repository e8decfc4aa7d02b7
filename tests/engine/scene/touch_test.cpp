/*
 * Plays touches through a running scene and checks who hears them and in which order. The
 * listeners built by the fixture append a word and a space to one string, and a test compares the
 * whole string, so a missing call, an extra call and a wrong order all fail the same check. Where
 * fingers must be told apart, a listener records ids and start points instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/touch_listener.h"
#include "engine/scene/director.h"
#include "tests/support/headless_app.h"

namespace {

using engine::Node;
using engine::Touch;
using engine::TouchListener;

class TouchTest : public testing_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    scene = &runScene();
  }

  // A node at z with a single-touch listener that records into `log` and claims when told to.
  Node* addListener(const std::string& name, int z, bool claims, bool swallows) {
    auto node = Node::create();
    auto listener = TouchListener::create();
    listener->swallowTouches = swallows;
    // The name is captured by value because the handlers outlive this call, while `name` is only a
    // reference.
    listener->onTouchBegan = [this, name, claims](const Touch&) {
      log += name + ".began ";
      return claims;
    };
    listener->onTouchMoved = [this, name](const Touch&) { log += name + ".moved "; };
    listener->onTouchEnded = [this, name](const Touch&) { log += name + ".ended "; };
    listener->onTouchCancelled = [this, name](const Touch&) { log += name + ".cancelled "; };
    node->addTouchListener(listener);
    // Taken before the move, which leaves `node` empty. The pointer holds only as long as
    // something still owns the node, which from here on is the scene.
    Node* raw = node.get();
    scene->addChild(std::move(node), z);
    return raw;
  }

  void addMultiListener(Node& node) {
    auto listener = engine::MultiTouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch>& touches) {
      log += "multi.began" + std::to_string(touches.size()) + " ";
    };
    listener->onTouchesMoved = [this](const std::vector<Touch>&) { log += "multi.moved "; };
    listener->onTouchesEnded = [this](const std::vector<Touch>&) { log += "multi.ended "; };
    listener->onTouchesCancelled = [this](const std::vector<Touch>&) { log += "multi.cancelled "; };
    node.addTouchListener(listener);
  }

  engine::Scene* scene = nullptr;
  std::string log;
};

// Low would claim as well, but high swallows at the beginning, and the move and the end then stay
// away from low and the scene's listener too.
TEST_F(TouchTest, TopmostClaimsAndSwallowingKeepsTheTouchFromEveryoneBelow) {
  addMultiListener(*scene);
  addListener("low", 1, true, false);
  addListener("high", 2, true, true);
  touchDown({5, 5});
  touchMove({6, 6});
  touchUp({6, 6});
  EXPECT_EQ(log, "high.began high.moved high.ended ");
}

TEST_F(TouchTest, UnclaimedOrUnswallowedTouchesGoOnDown) {
  addMultiListener(*scene);
  addListener("low", 1, true, false);
  addListener("middle", 2, true, false);  // claims without swallowing
  // Its false return shows in the log: high has a beginning and no end, while middle and low,
  // which both claim, have both.
  addListener("high", 3, false, true);    // does not claim: swallowing does not apply
  touchDown({5, 5});
  touchUp({5, 5});
  EXPECT_EQ(log,
            "high.began middle.began low.began multi.began1 middle.ended low.ended multi.ended ");
}

TEST_F(TouchTest, CancelledTouchesAreDeliveredAsCancelled) {
  addMultiListener(*scene);
  addListener("one", 1, true, false);
  touchDown({5, 5});
  touchCancel({5, 5});
  EXPECT_EQ(log, "one.began multi.began1 one.cancelled multi.cancelled ");
}

TEST_F(TouchTest, MultiTouchListenersGetFingersTogetherAndKeepIdsApart) {
  std::vector<int> began;
  std::vector<engine::Vec2> starts;
  auto listener = engine::MultiTouchListener::create();
  listener->onTouchesBegan = [&](const std::vector<Touch>& touches) {
    for (const Touch& touch : touches) {
      began.push_back(touch.id);
    }
  };
  listener->onTouchesEnded = [&](const std::vector<Touch>& touches) {
    for (const Touch& touch : touches) {
      starts.push_back(touch.getStartLocation());
    }
  };
  scene->addTouchListener(listener);
  engine::Director::instance().dispatchTouches(engine::TouchPhase::Began,
                                               {{3, {10, 10}}, {8, {500, 500}}});
  // Finger 8 travels before it lifts, so a start point that followed the move would read 900,900
  // in the last check instead of 500,500.
  touchMove({900, 900}, 8);
  touchUp({20, 20}, 3);
  touchUp({900, 900}, 8);
  EXPECT_EQ(began, (std::vector<int>{3, 8}));
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], (engine::Vec2{10, 10}));
  EXPECT_EQ(starts[1], (engine::Vec2{500, 500}));
}

TEST_F(TouchTest, AHandlerMayRemoveItsOwnNodeAndItHearsNoMore) {
  Node* node = addListener("self", 1, true, false);
  // A weak pointer adds no owner, so it can show at the end that the node was really freed.
  std::weak_ptr<Node> watch = node->shared_from_this();
  // The node is captured as a raw pointer: a shared one, held by the node's own listener, would
  // keep the node alive for good.
  node->touchListeners().front()->onTouchBegan = [node, this](const Touch&) {
    log += "self.began ";
    node->removeFromParent();
    return true;
  };
  touchDown({5, 5});
  touchUp({5, 5});
  EXPECT_EQ(log, "self.began ");
  EXPECT_TRUE(watch.expired());
}

TEST_F(TouchTest, OnlyNodesOfTheRunningSceneHear) {
  addListener("running", 1, true, false);
  // This local keeps the node alive to the end of the test, so its silence comes from being
  // outside the scene.
  auto outside = Node::create();
  auto listener = TouchListener::create();
  listener->onTouchBegan = [this](const Touch&) {
    log += "outside ";
    return true;
  };
  outside->addTouchListener(listener);
  touchDown({5, 5});
  touchUp({5, 5});
  EXPECT_EQ(log, "running.began running.ended ");
}

}  // namespace
