#include <gtest/gtest.h>

#include <cmath>

#include "engine/action/actions.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_app.h"

namespace {

using engine::Node;
using engine::Vec2;
using testing_support::HeadlessApp;

class ActionTest : public HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    engine::Scene& scene = runScene();
    auto created = Node::create();
    node = created.get();
    scene.addChild(std::move(created));
  }

  int framesUntil(const bool& flag, int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      if (flag) {
        return frame;
      }
    }
    return -1;
  }

  Node* node = nullptr;
};

TEST_F(ActionTest, SequenceCarriesLeftoverTimeSoTheCallLandsInFrame36) {
  bool called = false;
  node->runAction(engine::sequence(engine::moveTo(0.3, {300, 0}), engine::delay(0.3),
                                   engine::call([&] { called = true; })));
  EXPECT_EQ(framesUntil(called), 36);
  EXPECT_EQ(node->getPosition(), (Vec2{300, 0}));
}

TEST_F(ActionTest, ActionsReachTheirTargetsAtTheirEnd) {
  struct Case {
    const char* name;
    std::unique_ptr<engine::Action> action;
    Vec2 position;
    float rotation;
    float scaleX;
    std::uint8_t opacity;
  };
  Case cases[] = {
      {"moveBy", engine::moveBy(0.5, {10, -20}), {110, 80}, 0, 1, 255},
      {"jumpTo lands", engine::jumpTo(0.5, {200, 100}, 300, 2), {200, 100}, 0, 1, 255},
      {"rotateBy", engine::rotateBy(0.5, 450), {100, 100}, 450, 1, 255},
      {"rotateTo the short way", engine::rotateTo(0.5, -90), {100, 100}, -90, 1, 255},
      {"scaleTo", engine::scaleTo(0.5, 2.5f), {100, 100}, 0, 2.5f, 255},
      {"fadeTo", engine::fadeTo(0.5, 128), {100, 100}, 0, 1, 128},
      {"fadeOut", engine::fadeOut(0.5), {100, 100}, 0, 1, 0},
      {"eased move", engine::easeCubicOut(engine::moveTo(0.5, {-5, 7})), {-5, 7}, 0, 1, 255},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->setPosition(100, 100);
    node->setRotation(0);
    node->setScale(1);
    node->setOpacity(255);
    node->runAction(std::move(c.action));
    advance(0.5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), c.position.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), c.position.y, 1e-3);
    EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3);
    EXPECT_NEAR(node->getScaleX(), c.scaleX, 1e-5);
    EXPECT_EQ(node->getOpacity(), c.opacity);
  }
}

TEST_F(ActionTest, EasingPassesThroughItsMidpoints) {
  struct Case {
    const char* name;
    std::unique_ptr<engine::TimedAction> (*ease)(std::unique_ptr<engine::TimedAction>);
    double atHalfTime;
  };
  const Case cases[] = {
      {"sine out", engine::easeSineOut, std::sin(M_PI / 4)},  // about 0.707
      {"sine in", engine::easeSineIn, 1 - std::cos(M_PI / 4)},
      {"sine in-out", engine::easeSineInOut, 0.5},
      {"cubic out", engine::easeCubicOut, 0.875},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->setPosition(0, 0);
    node->runAction(c.ease(engine::moveTo(1.0, {1000, 0})));
    advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 1000 * c.atHalfTime, 0.5);
    advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 1000, 1e-3);
  }
}

TEST_F(ActionTest, JumpPeaksAtItsHeightHalfwayThroughAHop) {
  node->setPosition(0, 0);
  node->runAction(engine::jumpTo(1.0, {600, 0}, 200, 1));
  advance(0.5);
  EXPECT_NEAR(node->getPositionX(), 300, 0.5);
  EXPECT_NEAR(node->getPositionY(), 200, 0.5);
}

TEST_F(ActionTest, SpawnRunsSideBySideAndEndsWithTheLongest) {
  bool called = false;
  node->setPosition(0, 0);
  node->runAction(
      engine::sequence(engine::spawn(engine::moveTo(0.2, {100, 0}), engine::fadeOut(0.5)),
                       engine::call([&] { called = true; })));
  advance(0.2);
  EXPECT_EQ(node->getPositionX(), 100);
  EXPECT_GT(node->getOpacity(), 0);
  EXPECT_EQ(framesUntil(called), 18);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndRepeatStopsAfterItsCount) {
  int calls = 0;
  node->runAction(
      engine::repeat(engine::sequence(engine::delay(0.1), engine::call([&] { ++calls; })), 3));
  auto spinner = Node::create();
  Node* other = spinner.get();
  node->addChild(std::move(spinner));
  other->runAction(engine::repeatForever(engine::rotateBy(1.0, 360)));
  advance(1.25);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(other->getRotation(), 450, 0.01);
  EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ShowHideAndRemoveSelfActOnceReached) {
  auto child = engine::Sprite::create();
  std::weak_ptr<Node> watch = child;
  Node* raw = child.get();
  node->addChild(std::move(child));
  raw->runAction(engine::sequence(engine::hide(), engine::delay(0.1), engine::show(),
                                  engine::delay(0.1), engine::removeSelf()));
  frames(1);
  EXPECT_FALSE(raw->isVisible());
  advance(0.1);
  EXPECT_TRUE(raw->isVisible());
  advance(0.1);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_TRUE(watch.expired());
}

TEST_F(ActionTest, CallbackMayRemoveItsOwnNodeAndTheRestNeverRuns) {
  auto child = Node::create();
  std::weak_ptr<Node> watch = child;
  Node* raw = child.get();
  node->addChild(std::move(child));
  int after = 0;
  raw->runAction(engine::sequence(engine::call([raw] { raw->removeFromParent(); }),
                                  engine::call([&] { ++after; }), engine::moveBy(1, {5, 5})));
  raw->runAction(engine::sequence(engine::delay(0.5), engine::call([&] { ++after; })));
  advance(1.0);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(watch.expired());
}

TEST_F(ActionTest, CallbackMayRemoveItsNodesParent) {
  auto parent = Node::create();
  auto child = Node::create();
  std::weak_ptr<Node> watchParent = parent;
  std::weak_ptr<Node> watchChild = child;
  Node* rawParent = parent.get();
  Node* rawChild = child.get();
  parent->addChild(std::move(child));
  node->addChild(std::move(parent));
  bool siblingRan = false;
  rawChild->runAction(engine::call([rawParent] { rawParent->removeFromParent(); }));
  rawParent->runAction(
      engine::sequence(engine::delay(0.05), engine::call([&] { siblingRan = true; })));
  advance(0.5);
  EXPECT_FALSE(siblingRan);
  EXPECT_TRUE(watchParent.expired());
  EXPECT_TRUE(watchChild.expired());
}

TEST_F(ActionTest, StoppingActionsFromInsideACallbackStopsThemAll) {
  int moves = 0;
  node->setPosition(0, 0);
  node->runAction(engine::sequence(engine::call([this] { node->stopAllActions(); }),
                                   engine::call([&] { ++moves; })));
  node->runAction(engine::moveBy(1, {100, 0}));
  advance(1.0);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(node->getPositionX(), 0);
}

TEST_F(ActionTest, ActionsWaitUntilTheirNodeRuns) {
  auto detached = Node::create();
  detached->runAction(engine::moveTo(0.1, {50, 50}));
  advance(0.5);
  EXPECT_EQ(detached->getPosition(), (Vec2{0, 0}));
  Node* raw = detached.get();
  node->addChild(std::move(detached));
  advance(0.1);
  EXPECT_EQ(raw->getPosition(), (Vec2{50, 50}));
}

TEST_F(ActionTest, ScheduledStepsRunAfterActionsAndOnceStepsFireAfterTheirDelay) {
  std::vector<std::string> order;
  node->runAction(engine::repeatForever(
      engine::sequence(engine::delay(0), engine::call([&] { order.push_back("action"); }))));
  node->schedule([&](float) { order.push_back("step"); }, "step");
  int once = 0;
  node->scheduleOnce([&](float) { ++once; }, 3.0, "later");
  frames(1);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "action");
  EXPECT_EQ(order[1], "step");
  advance(2.95);
  EXPECT_EQ(once, 0);
  advance(0.2);
  EXPECT_EQ(once, 1);
  advance(5);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(node->isScheduled("later"));
}

}  // namespace
