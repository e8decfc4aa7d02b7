/*
 * Runs actions on one node of a headless scene and checks where and when they leave it. A test
 * starts actions with runAction, steps time with advance or frames at 1/60 s a frame, then reads
 * the node back, so 0.5 s means 30 frames. Nothing moves between those calls, which lets the tests
 * count frames exactly. Several tests remove nodes or stop actions from inside a running callback
 * and watch through weak pointers that the nodes are freed. The easing curves are also checked by
 * themselves, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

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
  // The base set-up comes first, since the scene is run on top of it. The scene takes ownership of
  // the node, so the plain pointer is read before the move empties `created`.
  void SetUp() override {
    HeadlessApp::SetUp();
    engine::Scene& scene = runScene();
    auto created = Node::create();
    node = created.get();
    scene.addChild(std::move(created));
  }

  // Counts from 1 and looks at the flag only after a frame has run: a flag that is already true
  // still costs one frame and returns 1. The limit turns a call that never comes into -1 instead
  // of an endless loop.
  int framesUntil(const bool& flag, int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      if (flag) {
        return frame;
      }
    }
    return -1;
  }

  // Not owned: it stays valid only while the scene holds the node.
  Node* node = nullptr;
};

// 0.3 s and 0.3 s make 0.6 s, or 36 frames. If each step began only in the frame after the one
// before it had ended, the call would come later than that.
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
  // Not const, because each action is moved out of its row when it is run.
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
    // All cases share one node, so each starts from the same state. The relative actions depend on
    // it: moveBy (10, -20) from (100, 100) gives (110, 80).
    node->setPosition(100, 100);
    node->setRotation(0);
    node->setScale(1);
    node->setOpacity(255);
    node->runAction(std::move(c.action));
    advance(0.5);
    // An action that has reached its end must also leave the node, or it would keep counting as
    // running in the next case.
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
    // Each easing function takes over the action it wraps and returns the eased one, so the table
    // can hold plain function pointers.
    std::unique_ptr<engine::TimedAction> (*ease)(std::unique_ptr<engine::TimedAction>);
    // The share of the way covered at half time. Cubic out gives 1 - (1 - 0.5)^3 = 0.875, so the
    // node is at x 875 of 1000.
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

TEST(Easing, SineCurvesMatchTheirClosedFormsToTheLastBitsAndEndExactly) {
  // The curves use the engine's own sine within 0 to 1: they must agree with the library's
  // trigonometry to double rounding everywhere, start and end exactly, and fall back outside.
  struct Curve {
    const char* name;
    double (*eased)(double);
    double (*closedForm)(double);
  };
  const Curve curves[] = {
      {"sine in", engine::easing::sineIn, [](double t) { return 1 - std::cos(t * M_PI / 2); }},
      {"sine out", engine::easing::sineOut, [](double t) { return std::sin(t * M_PI / 2); }},
      {"sine in-out", engine::easing::sineInOut,
       [](double t) { return -0.5 * (std::cos(M_PI * t) - 1); }},
  };
  for (const Curve& curve : curves) {
    SCOPED_TRACE(curve.name);
    // Exact comparison at the ends, which the closed form would not pass: cos(pi / 2) in doubles
    // is about 6e-17, not 0, so 1 minus it falls just short of 1.
    EXPECT_EQ(curve.eased(0), 0);
    EXPECT_EQ(curve.eased(1), 1);
    // Steps of 1/4096 are exact in binary, so t adds no rounding of its own to the comparison.
    for (int step = 0; step <= 4096; ++step) {
      const double t = step / 4096.0;
      ASSERT_NEAR(curve.eased(t), curve.closedForm(t), 1e-15) << "at " << t;
    }
    // Outside 0 to 1 the curve goes on instead of being clamped: sine out at 3 is sin(1.5 pi) =
    // -1.
    for (const double outside : {-0.25, 1.25, 3.0}) {
      EXPECT_NEAR(curve.eased(outside), curve.closedForm(outside), 1e-15) << "at " << outside;
    }
  }
}

// With one hop and both ends at y 0, the middle of the time is the top of the arc: half of 600
// across and the full 200 up.
TEST_F(ActionTest, JumpPeaksAtItsHeightHalfwayThroughAHop) {
  node->setPosition(0, 0);
  node->runAction(engine::jumpTo(1.0, {600, 0}, 200, 1));
  advance(0.5);
  EXPECT_NEAR(node->getPositionX(), 300, 0.5);
  EXPECT_NEAR(node->getPositionY(), 200, 0.5);
}

// The spawn lasts as long as its fade, 30 frames. The first 12 pass in advance(0.2), so the call
// is due 18 frames later.
TEST_F(ActionTest, SpawnRunsSideBySideAndEndsWithTheLongest) {
  bool called = false;
  node->setPosition(0, 0);
  node->runAction(
      engine::sequence(engine::spawn(engine::moveTo(0.2, {100, 0}), engine::fadeOut(0.5)),
                       engine::call([&] { called = true; })));
  advance(0.2);
  // The shorter move holds its end while the fade is still under way.
  EXPECT_EQ(node->getPositionX(), 100);
  EXPECT_GT(node->getOpacity(), 0);
  EXPECT_EQ(framesUntil(called), 18);
}

// Three rounds of 0.1 s are over well before 1.25 s, so a fourth call would show up in the count.
// The endless turn reaches 360 * 1.25 = 450 degrees, which also shows that the angle is not
// wrapped at 360.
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
  // The weak pointer does not keep the child alive. Once `child` is moved into the tree, removal
  // can free it, and `raw` must not be used after that.
  std::weak_ptr<Node> watch = child;
  Node* raw = child.get();
  node->addChild(std::move(child));
  raw->runAction(engine::sequence(engine::hide(), engine::delay(0.1), engine::show(),
                                  engine::delay(0.1), engine::removeSelf()));
  // Hiding takes no time, so one frame is enough. That frame also gives the later checks some
  // slack: show is due in frame 6 and is checked after frame 7.
  frames(1);
  EXPECT_FALSE(raw->isVisible());
  advance(0.1);
  EXPECT_TRUE(raw->isVisible());
  advance(0.1);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_TRUE(watch.expired());
}

// The node goes away in the first frame, while its own sequence is being stepped. Neither the rest
// of that sequence nor the second action, due half a second later, may run.
TEST_F(ActionTest, CallbackMayRemoveItsOwnNodeAndTheRestNeverRuns) {
  auto child = Node::create();
  std::weak_ptr<Node> watch = child;
  Node* raw = child.get();
  node->addChild(std::move(child));
  int after = 0;
  // Captures the plain pointer, since a shared one in the lambda would itself keep the child
  // alive.
  raw->runAction(engine::sequence(engine::call([raw] { raw->removeFromParent(); }),
                                  engine::call([&] { ++after; }), engine::moveBy(1, {5, 5})));
  raw->runAction(engine::sequence(engine::delay(0.5), engine::call([&] { ++after; })));
  advance(1.0);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(watch.expired());
}

// Removing the parent takes away the child whose action is running as well. The parent's own
// action is due in frame 3, after the removal in frame 1, so it must not run.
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

// The sequence was started first and stops everything in its first step. The move never gets a
// step, which is why x is compared with exactly 0.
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

// The half second spent outside the scene does not count: after joining, the move still needs its
// full 0.1 s.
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
  // A zero delay and a call finish at once, yet the loop makes one round a frame: the size check
  // below expects a single "action".
  node->runAction(engine::repeatForever(
      engine::sequence(engine::delay(0), engine::call([&] { order.push_back("action"); }))));
  node->schedule([&](float) { order.push_back("step"); }, "step");
  int once = 0;
  node->scheduleOnce([&](float) { ++once; }, 3.0, "later");
  frames(1);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "action");
  EXPECT_EQ(order[1], "step");
  // 3.0 s is 180 frames. One frame and these 177 make 178, just short of it; the next 12 go past
  // it.
  advance(2.95);
  EXPECT_EQ(once, 0);
  advance(0.2);
  EXPECT_EQ(once, 1);
  advance(5);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(node->isScheduled("later"));
}

// A timed action that calls `onHalf` once when it passes the middle of its time.
class HalfwayAction : public engine::TimedAction {
 public:
  // The counter is held by reference and must outlive the action.
  HalfwayAction(double seconds, int& updates, std::function<void()> onHalf)
      : TimedAction(seconds), updates_(updates), onHalf_(std::move(onHalf)) {}
  void update(double progress) override {
    // Counted before the callback, which may stop this very action; no member is touched after it.
    ++updates_;
    if (progress >= 0.5 && onHalf_) {
      // The exchange empties the member first, so the callback runs at most once. The function
      // being called lives in a temporary, so it outlasts the call even if the action is freed
      // meanwhile.
      std::exchange(onHalf_, nullptr)();
    }
  }

 private:
  int& updates_;  // outside: the action is freed once stopped
  std::function<void()> onHalf_;
};

TEST_F(ActionTest, LoopsInTheMiddleOfATimedActionStopHoweverTheyAreStopped) {
  // A steady frame steps only the timed action inside a repeat or sequence; stopping the whole
  // must still end it at once: between frames, from an action stepped before it in the same
  // frame, or from inside its own update.
  struct Case {
    const char* name;
    // One signature for all four ways to stop, though only stopAction needs the loop's pointer.
    void (*stop)(Node& node, engine::Action* loop);
  };
  const Case cases[] = {
      {"stopAction", [](Node& n, engine::Action* loop) { n.stopAction(loop); }},
      {"stopActionByTag", [](Node& n, engine::Action*) { n.stopActionByTag(7); }},
      {"stopAllActions", [](Node& n, engine::Action*) { n.stopAllActions(); }},
      {"cleanup", [](Node& n, engine::Action*) { n.cleanup(); }},
  };
  for (const Case& c : cases) {
    for (const bool inFrame : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inFrame ? " in the frame" : " between frames"));
      node->setPosition(0, 0);
      // The stopping sequence has to start before the loop exists, so it captures this variable by
      // reference and reads it only in frame 30, when it has been filled in.
      engine::Action* loop = nullptr;
      if (inFrame) {
        // Started first, so it steps first: in frame 30 it stops the loop before the loop steps.
        node->runAction(
            engine::sequence(engine::delay(0.5), engine::call([&] { c.stop(*node, loop); })));
      }
      loop = node->runAction(engine::repeatForever(
          engine::sequence(engine::moveBy(1.0, {60, 0}), engine::moveBy(1.0, {-60, 0}))));
      loop->setTag(7);
      advance(0.5);
      if (!inFrame) {
        c.stop(*node, loop);
      }
      // Stopping in frame 30 before the loop steps leaves 29 steps; stopping after that frame
      // leaves 30.
      const float stoppedAt = inFrame ? 29 : 30;  // one unit a frame
      EXPECT_NEAR(node->getPositionX(), stoppedAt, 1e-3);
      advance(0.5);
      EXPECT_NEAR(node->getPositionX(), stoppedAt, 1e-3);
      EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
  }

  int halfwayUpdates = 0;
  node->runAction(engine::repeatForever(engine::sequence(
      std::make_unique<HalfwayAction>(1.0, halfwayUpdates, [this] { node->stopAllActions(); }))));
  // Started second, so the action that stops everything steps before it in each frame.
  node->runAction(engine::repeatForever(engine::moveBy(1.0, {60, 0})));
  node->setPosition(0, 0);
  advance(0.6);  // past the middle, where it stopped everything
  const float stoppedAt = node->getPositionX();
  EXPECT_GT(stoppedAt, 25);
  // The count is compared again a second later: an action still being stepped unseen would raise
  // it even if the node stood still.
  const int updates = halfwayUpdates;
  advance(1.0);
  EXPECT_EQ(halfwayUpdates, updates);
  EXPECT_EQ(node->getPositionX(), stoppedAt);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LoopsKeepTheirTimingOverManyRounds) {
  // 0.3 s legs at 1/60 s: every round is 36 frames, and the eased leg is at its midpoint and
  // ends exactly where the closed form says, in the first round as in the hundredth.
  node->setPosition(0, 0);
  int rounds = 0;
  node->runAction(engine::repeatForever(
      engine::sequence(engine::easeSineInOut(engine::moveBy(0.3, {30, 0})),
                       engine::moveBy(0.3, {-30, 0}), engine::call([&] { ++rounds; }))));
  // Frames are counted from the start of the test, so the loop below runs only the difference to
  // the check before.
  struct Check {
    int frame;
    float x;
    int rounds;
  };
  // The eased leg is half done at frame 9 (15 of 30) and complete at 18; the way back is half done
  // at 27. Frame 3609 is 100 * 36 + 9, so it must match frame 9.
  const Check checks[] = {{9, 15, 0},  {18, 30, 0},    {27, 15, 0},     {36, 0, 1},
                          {45, 15, 1}, {3600, 0, 100}, {3609, 15, 100}, {3618, 30, 100}};
  int frame = 0;
  for (const Check& check : checks) {
    SCOPED_TRACE(check.frame);
    frames(check.frame - frame);
    frame = check.frame;
    EXPECT_NEAR(node->getPositionX(), check.x, 1e-3);
    EXPECT_EQ(rounds, check.rounds);
  }
}

TEST_F(ActionTest, ActionsMadeAndFreedInAnyOrderKeepTheirOwnState) {
  // Actions share pooled memory: blocks freed by removed nodes serve new actions, and no action
  // may see another's state. Nodes with actions of several sizes come and go in turns.
  std::vector<Node*> nodes;
  // The speed doubles as the mover's mark: after its one-second move, x must equal it.
  const auto addMover = [&](float speed) {
    auto mover = Node::create();
    mover->setPosition(0, 0);
    mover->runAction(engine::moveBy(1.0, {speed, 0}));
    mover->runAction(engine::repeatForever(engine::sequence(
        engine::rotateBy(0.25, 90), engine::delay(0.25), engine::rotateBy(0.5, -90))));
    mover->runAction(engine::spawn(engine::scaleTo(1.0, 2.0f), engine::fadeTo(1.0, 0)));
    nodes.push_back(mover.get());
    node->addChild(std::move(mover));
  };
  for (int i = 0; i < 64; ++i) {
    addMover(static_cast<float>(i));
  }
  advance(0.5);
  // Every second mover goes halfway through its actions, so blocks of all these sizes are freed
  // while the neighbours' actions are still running.
  for (std::size_t i = 0; i < nodes.size(); i += 2) {
    nodes[i]->removeFromParent();
  }
  for (int i = 0; i < 32; ++i) {
    addMover(static_cast<float>(100 + i));
  }
  // Long enough for both groups: the old movers have had 1.5 s in all, the new ones 1.0 s.
  advance(1.0);
  for (Node* mover : node->getChildren() | std::views::transform(&std::shared_ptr<Node>::get)) {
    SCOPED_TRACE(mover->getPositionX());
    const auto index = std::find(nodes.begin(), nodes.end(), mover) - nodes.begin();
    const float speed =
        index < 64 ? static_cast<float>(index) : static_cast<float>(index - 64 + 100);
    EXPECT_NEAR(mover->getPositionX(), speed, 1e-3);
    EXPECT_NEAR(mover->getScaleX(), 2.0f, 1e-5);
    EXPECT_EQ(mover->getOpacity(), 0);
    // The move and the spawn are over; only the endless turn is left.
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
  }
  EXPECT_EQ(node->getChildrenCount(), 64u);
}

}  // namespace
