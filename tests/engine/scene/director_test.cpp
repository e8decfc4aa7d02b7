/*
 * Drives the director frame by frame and checks what each frame still does when the scene is
 * replaced, paused, stopped or loses a node. Counters in scheduled steps and actions show whether
 * a scene was stepped, and weak pointers show whether it was freed. A requested scene change waits
 * for the next frame that really runs, so the tests look at the running scene both before and
 * after that frame.
 */
#include "engine/scene/director.h"

#include <gtest/gtest.h>

#include "engine/action/actions.h"
#include "engine/input/touch_listener.h"
#include "tests/support/headless_app.h"

namespace {

using engine::Director;
using engine::Node;
using testing_support::HeadlessApp;

using DirectorTest = HeadlessApp;

TEST_F(DirectorTest, ReplacingFromACallbackTakesEffectNextFrameAndFreesTheOldScene) {
  engine::Scene& first = runScene();
  auto child = Node::create();
  std::weak_ptr<Node> watchChild = child;
  Node* raw = child.get();
  first.addChild(std::move(child));
  // Kept only as a weak pointer: the shared one made here ends with the statement and does not
  // hold the scene.
  std::weak_ptr<engine::Scene> watchScene =
      std::static_pointer_cast<engine::Scene>(first.shared_from_this());

  int oldSteps = 0;
  int oldActions = 0;
  auto next = engine::Scene::create();
  engine::Scene* nextRaw = next.get();
  raw->schedule([&](float) { ++oldSteps; }, "count");
  // The lambda has its own copy of `next` and moves it out, which is why it is mutable.
  raw->runAction(engine::sequence(engine::delay(0.1), engine::call([&, next]() mutable {
                                    Director::instance().replaceScene(std::move(next));
                                    // The replacement is deferred: this frame still belongs to the
                                    // old scene.
                                    EXPECT_EQ(Director::instance().getRunningScene(), &first);
                                  }),
                                  engine::repeatForever(engine::sequence(
                                      engine::delay(0), engine::call([&] { ++oldActions; })))));

  advance(0.1);
  EXPECT_EQ(Director::instance().getRunningScene(), &first);
  // Taken after the frame that asked for the change, so a single step of the old scene in any
  // later frame would show.
  const int stepsBefore = oldSteps;
  frames(1);
  EXPECT_EQ(Director::instance().getRunningScene(), nextRaw);
  EXPECT_TRUE(watchChild.expired());
  EXPECT_TRUE(watchScene.expired());
  frames(10);
  EXPECT_EQ(oldSteps, stepsBefore);
  // The one round ran in the same frame as the request, straight after the call in the sequence;
  // none followed.
  EXPECT_EQ(oldActions, 1);
}

// Half a second gives x 300 and 30 steps. The two paused seconds add nothing, and 0.25 s more
// gives x 450 and 45 steps, so the paused time is not made up for on resuming.
TEST_F(DirectorTest, PauseFreezesActionsAndStepsButTouchesArrive) {
  engine::Scene& scene = runScene();
  auto created = Node::create();
  Node* node = created.get();
  scene.addChild(std::move(created));
  node->runAction(engine::moveTo(1.0, {600, 0}));
  int steps = 0;
  node->schedule([&](float) { ++steps; }, "count");
  int touches = 0;
  auto listener = engine::TouchListener::create();
  listener->onTouchBegan = [&](const engine::Touch&) {
    ++touches;
    return true;
  };
  scene.addTouchListener(listener);

  advance(0.5);
  const float halfway = node->getPositionX();
  EXPECT_NEAR(halfway, 300, 0.5);
  Director::instance().pause();
  advance(2.0);
  tap({10, 10});
  EXPECT_EQ(node->getPositionX(), halfway);
  EXPECT_EQ(steps, 30);
  EXPECT_EQ(touches, 1);

  Director::instance().resume();
  advance(0.25);
  EXPECT_NEAR(node->getPositionX(), 450, 0.5);
  EXPECT_EQ(steps, 45);
}

TEST_F(DirectorTest, StoppedFrameLoopDoesNothingUntilStartedAgain) {
  engine::Scene& scene = runScene();
  auto next = engine::Scene::create();
  engine::Scene* nextRaw = next.get();
  int steps = 0;
  scene.schedule([&](float) { ++steps; }, "count");
  // Stopped before any frame has run, so the frame count must still be 0 after the second below.
  Director::instance().stopAnimation();
  Director::instance().replaceScene(std::move(next));
  advance(1.0);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(Director::instance().getRunningScene(), &scene);
  EXPECT_EQ(Director::instance().frameCount(), 0u);
  Director::instance().startAnimation();
  // The request made while stopped was kept, and the first frame carries it out.
  frames(1);
  EXPECT_EQ(Director::instance().getRunningScene(), nextRaw);
}

TEST_F(DirectorTest, RemovalWithoutCleanupKeepsActionsForTheNextParent) {
  engine::Scene& scene = runScene();
  auto created = Node::create();
  // A second owner: without it, taking the node out of the scene would free it.
  std::shared_ptr<Node> keep = created;
  scene.addChild(std::move(created));
  keep->runAction(engine::moveTo(1.0, {100, 0}));
  advance(0.5);
  // Passing false leaves the actions on the node. They stand still until it has a parent in the
  // scene again, then finish the remaining half: 50 + 50 = 100.
  keep->removeFromParent(false);
  advance(1.0);
  EXPECT_NEAR(keep->getPositionX(), 50, 0.5);  // frozen while out of the scene
  scene.addChild(keep);
  advance(0.5);
  EXPECT_EQ(keep->getPositionX(), 100);
}

}  // namespace
