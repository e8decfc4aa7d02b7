// Gestures through the real dispatcher: which flick asks for what on each difficulty, one flick
// per finger, taps with and without the option, and the touches that are not looked at.
#include <gtest/gtest.h>

#include "core/custom_user_default.h"
#include "engine/scene/director.h"
#include "game/run_tables.h"
#include "tests/game/run_play_fixture.h"

namespace {

namespace run = pawsprint::run;

struct FlickCase {
  const char* name;
  int difficulty;
  // Movement from the touch start. The threshold must be exceeded, so 100 does nothing and 101 is
  // a flick.
  engine::Vec2 by;
  // 1 is no request and 2 a requested jump.
  int jumpRequest;    // after the move
  // 1 is no request, 4 a slide, 5 an attack and 6 a shield.
  int actionRequest;  // after the move
  // Set by any flick past a threshold, even one without an action on this difficulty. A finger
  // that went right on Easy cannot jump until it is lifted.
  bool done;          // the finger has had its flick
};

class GesturesTest : public testing_support::RunPlayTest {};

// When both directions pass their threshold, the vertical one wins: (150, 150) on Hard jumps
// although an attack exists there.
TEST_F(GesturesTest, EachFlickAsksForItsActionOnTheDifficultiesThatHaveIt) {
  const std::vector<FlickCase> cases = {
      {"up 101 jumps", 0, {0, 101}, 2, 1, true},
      {"up 100 is not yet a flick", 0, {0, 100}, 1, 1, false},
      {"down 101 slides", 0, {0, -101}, 1, 4, true},
      {"right on Easy: nothing, but the finger is done", 0, {101, 0}, 1, 1, true},
      {"right on Normal attacks", 1, {101, 0}, 1, 5, true},
      {"left on Normal: nothing, but the finger is done", 1, {-101, 0}, 1, 1, true},
      {"left on Hard shields", 2, {-101, 0}, 1, 6, true},
      {"a diagonal counts as vertical", 2, {150, 150}, 2, 1, true},
      {"down and left counts as down", 2, {-150, -150}, 1, 4, true},
  };
  for (const FlickCase& c : cases) {
    SCOPED_TRACE(c.name);
    pawsprint::SCENEGame& game = startRun({.difficulty = c.difficulty});
    quietCourse();
    flickBy(c.by);
    EXPECT_EQ(run::number(game.state().mJumpRequest), c.jumpRequest);
    EXPECT_EQ(run::number(game.state().mActionRequest), c.actionRequest);
    EXPECT_EQ(game.mTouchDone[0], c.done);
    touchUp({1024, 700});
  }
}

TEST_F(GesturesTest, AFingerGivesOneFlickTheMomentItPassesAThreshold) {
  pawsprint::SCENEGame& game = startRun();
  quietCourse();
  flickBy({0, 101});
  EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::Requested);
  // One frame turns the request into a jump and clears it, so a second request from the same
  // finger would be visible below.
  frames(1);
  EXPECT_EQ(game.state().mJumpState, pawsprint::run::JumpState::Jumping);
  EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::None);
  // The touch began at y 700, so this point and the next are each 400 away, far past the threshold
  // of 100. Only the finger's done mark keeps them from counting.
  touchMove({1024, 1100});  // further up: nothing more
  touchMove({1024, 300});   // and down: no slide either
  EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::None);
  EXPECT_EQ(game.state().mActionRequest, pawsprint::run::ActionRequest::None);
  touchUp({1024, 300});
  EXPECT_EQ(game.state().mJumpRequest,
            pawsprint::run::JumpRequest::None);  // no tap-jump after a flick
}

TEST_F(GesturesTest, ThresholdsComeFromTheOptions) {
  // The order is up, right, down, left, as the cases show: up needs more than 200, right more than
  // 50, down more than 300, left more than 80. The values are set before the run starts.
  pawsprint::CustomUserDefault::getInstance()->mOptionFlickLength = {200, 50, 300, 80};
  pawsprint::SCENEGame& game = startRun({.difficulty = 2});
  quietCourse();
  const std::vector<std::tuple<engine::Vec2, int, int>> cases = {
      {{0, 150}, 1, 1}, {{0, 201}, 2, 1}, {{0, -250}, 1, 1}, {{0, -301}, 1, 4},
      {{51, 0}, 1, 5},  {{-70, 0}, 1, 1}, {{-81, 0}, 1, 6},
  };
  for (const auto& [by, jump, action] : cases) {
    SCOPED_TRACE(testing::Message() << "by " << by.x << ", " << by.y);
    // One run serves all cases, so both requests are cleared by hand. This also removes anything
    // the cancelled touch of the case before has asked for.
    game.stateForTesting().mJumpRequest = run::JumpRequest::None;
    game.stateForTesting().mActionRequest = run::ActionRequest::None;
    flickBy(by, 3);
    EXPECT_EQ(run::number(game.state().mJumpRequest), jump);
    EXPECT_EQ(run::number(game.state().mActionRequest), action);
    // Lifts finger 3 so that the next flick starts with a fresh finger; otherwise the done mark
    // would swallow it.
    touchCancel({0, 0}, 3);
  }
}

struct TapCase {
  const char* name;
  bool option;
  bool cancel;
  int jumpRequest;
};

TEST_F(GesturesTest, ATapJumpsOnlyWithTheOption) {
  const std::vector<TapCase> cases = {
      {"option on", true, false, 2},
      {"option off", false, false, 1},
      {"a cancelled touch counts as lifted", true, true, 2},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the run is started, in every case, so that no case depends on the one before it.
    pawsprint::CustomUserDefault::getInstance()->mOptionFlagTapJump = c.option;
    pawsprint::SCENEGame& game = startRun();
    quietCourse();
    touchDown({1200, 600});
    // Moves 30 across and 40 up, so the finger is not marked done and lifting it still counts as a
    // tap.
    touchMove({1230, 640});  // a wobble below every threshold
    if (c.cancel) {
      touchCancel({1230, 640});
    } else {
      touchUp({1230, 640});
    }
    EXPECT_EQ(run::number(game.state().mJumpRequest), c.jumpRequest);
  }
}

// A move event can carry several fingers. Reaching one that is done ends the handling of that
// event, so the order of the fingers in the list matters.
TEST_F(GesturesTest, TheSecondFingerOfAMoveIsNotLookedAtOnceTheFirstIsDone) {
  pawsprint::SCENEGame& game = startRun({.difficulty = 1});
  quietCourse();
  auto& director = engine::Director::instance();
  director.dispatchTouches(engine::TouchPhase::Began, {{0, {500, 500}}, {1, {1500, 500}}});
  // Finger 0 moves up 200 and is done; finger 1 moves only 10 and stays free.
  director.dispatchTouches(engine::TouchPhase::Moved, {{0, {500, 700}}, {1, {1500, 510}}});
  EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::Requested);
  // Cleared so that a second jump from finger 0 would not go unnoticed.
  game.stateForTesting().mJumpRequest = run::JumpRequest::None;
  // Finger 0 is done: finger 1's flick right in the same event is skipped.
  director.dispatchTouches(engine::TouchPhase::Moved, {{0, {500, 720}}, {1, {1700, 510}}});
  EXPECT_EQ(game.state().mActionRequest, pawsprint::run::ActionRequest::None);
  // The skipped finger must not be marked done, or its flick would be lost. It is still measured
  // from x 1500, so the next event finds it 210 to the right.
  EXPECT_FALSE(game.mTouchDone[1]);
  // On its own it counts.
  director.dispatchTouches(engine::TouchPhase::Moved, {{1, {1710, 510}}});
  EXPECT_EQ(game.state().mActionRequest, pawsprint::run::ActionRequest::Attack);
}

TEST_F(GesturesTest, FingersTenAndAboveAreIgnored) {
  // With the option on, a lifted finger would normally ask for a jump, so the lift and the tap
  // below test the finger limit and not the option.
  pawsprint::CustomUserDefault::getInstance()->mOptionFlagTapJump = true;
  pawsprint::SCENEGame& game = startRun();
  quietCourse();
  flickBy({0, 300}, 10);
  touchUp({1024, 1000}, 10);
  tap({800, 800}, 12);
  EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::None);
  EXPECT_EQ(game.state().mActionRequest, pawsprint::run::ActionRequest::None);
}

// Before the start the request stays at NotStarted, which is different from None: flicks and taps
// leave it alone, while the start position of the touch is still stored.
TEST_F(GesturesTest, NothingBeforeTheRunStartsButTouchStartsAreRecorded) {
  pawsprint::CustomUserDefault::getInstance()->mOptionFlagTapJump = true;
  pawsprint::SCENEGame& game = build();
  advance(0.3);  // the curtain has gone; the opening runs
  // Waits, not points in time: the second is reduced by the first, so the checks fall 0.5 s and
  // 3.35 s after the curtain.
  const double openings[] = {0.5, 3.35 - 0.5};
  for (const double wait : openings) {
    advance(wait);
    flickBy({0, 300});
    EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::NotStarted);
    // The flick begins at (1024, 700), and that start is kept although the flick itself is
    // ignored.
    EXPECT_EQ(game.mTouchStart[0], (engine::Vec2{1024, 700}));
    touchUp({1024, 1000});
    tap({700, 700}, 1);
    EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::NotStarted);
  }
  advance(0.1);  // 3.45 s after the curtain: the cat runs
  // The same gesture that did nothing before now asks for a jump, so it was the opening that held
  // it back.
  flickBy({0, 300});
  EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::Requested);
}

}  // namespace
