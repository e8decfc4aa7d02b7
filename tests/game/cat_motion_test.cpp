// The cat's motion on bare values, without a scene: the curves of a jump and a fall step by step,
// landing, running off an edge, jumps in the air and the wait of a jump request, and how long an
// action lasts and what ends it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "game/cat_motion.h"
#include "game/run_state.h"
#include "game/run_tables.h"

namespace pawsprint::run {
std::ostream& operator<<(std::ostream& out, JumpState state) {
  return out << "jump state " << number(state);
}
std::ostream& operator<<(std::ostream& out, JumpRequest request) {
  return out << "jump request " << number(request);
}
std::ostream& operator<<(std::ostream& out, ActionState state) {
  return out << "action state " << number(state);
}
std::ostream& operator<<(std::ostream& out, ActionChange change) {
  return out << "action change " << static_cast<int>(change);
}
}  // namespace pawsprint::run

namespace {

namespace run = pawsprint::run;
using run::ActionChange;
using run::ActionRequest;
using run::ActionState;
using run::JumpRequest;
using run::JumpState;

constexpr float kFrame = 1.0f / 60;

/// A cat of a run running on the ground, with the run's jump and fall values.
run::RunState running(int jumpMax = 1, float actionTime = run::kActionTimeByPower[0]) {
  run::RunState state;
  state.mJumpSpeed = run::jumpSpeed(run::kEasy);
  state.mJumpGravity = run::kJumpGravity;
  state.mFallGravity = run::kFallGravity;
  state.mJumpMax = jumpMax;
  state.mActionTime = actionTime;
  state.mJumpState = JumpState::OnGround;
  state.mJumpRequest = JumpRequest::None;
  state.mActionState = ActionState::Running;
  state.mActionRequest = ActionRequest::None;
  return state;
}

/// The same cat just after a jump request from `height` was served.
run::RunState jumpedFrom(float height, int jumpMax = 1) {
  run::RunState state = running(jumpMax);
  state.mJumpRequest = JumpRequest::Requested;
  state.mJumpRequestTime = 0;
  EXPECT_TRUE(run::serveJumpRequest(state, kFrame, height));
  return state;
}

/// The heights of the vertical steps of `dt` until the cat is below `floor` (at most 200).
std::vector<float> flight(run::RunState& state, float dt, float floor) {
  std::vector<float> heights;
  while (heights.size() < 200) {
    const run::VerticalStep step = run::moveVertically(state, dt);
    if (!step.height) {
      break;
    }
    heights.push_back(*step.height);
    if (*step.height < floor) {
      break;
    }
  }
  return heights;
}

struct JumpCase {
  float base;
  float dt;
  std::size_t peakStep;  // 1-based: the step at the highest point
  std::size_t downStep;  // the first step below the base again
};

TEST(CatMotion, AJumpRisesAbout259UnitsInAQuarterSecondAndIsBackDownInHalfOne) {
  // The top of the curve is v^2 / 2g above the base, v / g = 0.247 s after the start; it is back
  // at the base 2v / g = 0.494 s after it.
  const float top =
      run::jumpSpeed(run::kEasy) * run::jumpSpeed(run::kEasy) / (2 * run::kJumpGravity);
  const std::vector<JumpCase> cases = {
      {175, kFrame, 15, 30},
      {355, kFrame, 15, 30},
      {535, 1.0f / 30, 7, 15},
      {175, 1.0f / 120, 30, 60},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.base << " in steps of " << c.dt);
    run::RunState state = jumpedFrom(c.base);
    const std::vector<float> heights = flight(state, c.dt, c.base);
    ASSERT_EQ(heights.size(), c.downStep);
    std::size_t peak = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
      peak = heights[i] > heights[peak] ? i : peak;
    }
    EXPECT_EQ(peak + 1, c.peakStep);
    EXPECT_LE(heights[peak] - c.base, top);
    EXPECT_NEAR(heights[peak] - c.base, 259.4f, 1.5f);
    for (std::size_t i = 0; i + 1 < c.downStep; ++i) {
      EXPECT_GT(heights[i], c.base) << "step " << i + 1;
    }
    EXPECT_EQ(state.mJumpState, JumpState::Jumping) << "only a surface ends a jump";
  }
}

TEST(CatMotion, OnlyAJumpsFirstStepPlaysItsSound) {
  run::RunState state = jumpedFrom(175);
  EXPECT_TRUE(run::moveVertically(state, kFrame).jumpBegins);
  for (int step = 0; step < 10; ++step) {
    EXPECT_FALSE(run::moveVertically(state, kFrame).jumpBegins);
  }
  // A fall is no jump; a cat on the ground does not move at all.
  run::RunState fall = running();
  ASSERT_TRUE(run::runOffEdge(fall, 355));
  EXPECT_FALSE(run::moveVertically(fall, kFrame).jumpBegins);
  run::RunState ground = running();
  const run::VerticalStep still = run::moveVertically(ground, kFrame);
  EXPECT_FALSE(still.height);
  EXPECT_FALSE(still.jumpBegins);
  EXPECT_EQ(ground.mJumpTime, 0);
}

struct FallCase {
  float base;
  int steps;
  float drop;  // below the base after that many steps of 1/16 s
};

TEST(CatMotion, AFallDropsWithTheSquareOfItsTime) {
  // Steps of 1/16 s keep every height exact: 5000 t^2.
  const std::vector<FallCase> cases = {
      {355, 1, 19.53125f},
      {355, 2, 78.125f},
      {535, 3, 175.78125f},
      {535, 4, 312.5f},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << " steps from " << c.base);
    run::RunState state = running();
    ASSERT_TRUE(run::runOffEdge(state, c.base));
    std::optional<float> height;
    for (int step = 0; step < c.steps; ++step) {
      height = run::moveVertically(state, 1.0f / 16).height;
    }
    ASSERT_TRUE(height);
    EXPECT_EQ(*height, c.base - c.drop);
    EXPECT_EQ(state.mJumpState, JumpState::Falling);
  }
}

TEST(CatMotion, RunningOffAnEdgeFallsFromWhereTheCatStoodAndUsesOneJump) {
  struct EdgeCase {
    JumpState before;
    bool falls;
  };
  const std::vector<EdgeCase> cases = {
      {JumpState::OnGround, true},
      {JumpState::Jumping, false},
      {JumpState::Falling, false},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before);
    run::RunState state = running(4);
    state.mJumpState = c.before;
    state.mJumpCount = 2;
    state.mJumpBaseY = 100;
    state.mJumpTime = 0.3f;
    EXPECT_EQ(run::runOffEdge(state, 355), c.falls);
    EXPECT_EQ(state.mJumpState, c.falls ? JumpState::Falling : c.before);
    EXPECT_EQ(state.mJumpCount, c.falls ? 1 : 2);
    EXPECT_EQ(state.mJumpBaseY, c.falls ? 355 : 100);
    EXPECT_EQ(state.mJumpTime, c.falls ? 0 : 0.3f);
  }
}

TEST(CatMotion, LandingOnATopEndsTheJumpOrFallExactlyThere) {
  struct LandCase {
    const char* name;
    JumpState before;
    float top;
    bool lands;
  };
  const std::vector<LandCase> cases = {
      {"a jump onto a higher segment", JumpState::Jumping, 355, true},
      {"a jump back onto its own ground", JumpState::Jumping, 175, true},
      {"a fall onto a block", JumpState::Falling, 330, true},
      {"a cat already standing", JumpState::OnGround, 355, false},
  };
  for (const LandCase& c : cases) {
    SCOPED_TRACE(c.name);
    run::RunState state = running(3);
    state.mJumpState = c.before;
    state.mJumpCount = 2;
    state.mJumpTime = 0.4f;
    const std::optional<float> standsAt = run::land(state, c.top);
    EXPECT_EQ(standsAt.has_value(), c.lands);
    if (c.lands) {
      EXPECT_EQ(*standsAt, c.top);
      EXPECT_EQ(state.mJumpCount, 0) << "the jumps come back";
    } else {
      EXPECT_EQ(state.mJumpCount, 2);
    }
    EXPECT_EQ(state.mJumpState, JumpState::OnGround);
    EXPECT_FALSE(run::moveVertically(state, kFrame).height) << "it stays where it landed";
  }
}

TEST(CatMotion, AJumpInTheAirStartsAgainFromTheCurrentHeightWhileJumpsAreLeft) {
  // The second request comes 10 steps into the first jump.
  struct AirCase {
    int jumpMax;
    bool jumps;
  };
  const std::vector<AirCase> cases = {{1, false}, {2, true}, {4, true}};
  for (const AirCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jumpMax << " jumps");
    run::RunState state = jumpedFrom(175, c.jumpMax);
    std::optional<float> height;
    for (int step = 0; step < 10; ++step) {
      height = run::moveVertically(state, kFrame).height;
    }
    ASSERT_TRUE(height);
    state.mJumpRequest = JumpRequest::Requested;
    state.mJumpRequestTime = 0;
    EXPECT_EQ(run::serveJumpRequest(state, kFrame, *height), c.jumps);
    EXPECT_EQ(state.mJumpCount, c.jumps ? 2 : 1);
    EXPECT_EQ(state.mJumpRequest, c.jumps ? JumpRequest::None : JumpRequest::Requested);
    if (c.jumps) {
      EXPECT_EQ(state.mJumpBaseY, *height);
      const run::VerticalStep next = run::moveVertically(state, kFrame);
      EXPECT_TRUE(next.jumpBegins) << "the new jump plays its sound";
      ASSERT_TRUE(next.height);
      // The full upward speed again: it rises as much as in the first step from the ground.
      run::RunState fromGround = jumpedFrom(0);
      const float firstRise = run::moveVertically(fromGround, kFrame).height.value_or(0);
      EXPECT_GT(firstRise, 30);
      EXPECT_NEAR(*next.height - *height, firstRise, 1e-3);
    }
  }
}

TEST(CatMotion, AJumpRequestIsServedOnlyWithAJumpLeftAndWaitsAFifthOfASecond) {
  struct RequestCase {
    const char* name;
    JumpState jumpState;
    JumpRequest request;
    int jumpCount;
    int jumpMax;
    float age;  // of the request before this step of one frame
    bool jumps;
    JumpRequest after;
  };
  const std::vector<RequestCase> cases = {
      {"on the ground", JumpState::OnGround, JumpRequest::Requested, 0, 1, 0, true,
       JumpRequest::None},
      {"after running off an edge, with a jump left", JumpState::Falling, JumpRequest::Requested, 1,
       2, 0, true, JumpRequest::None},
      {"after running off an edge, with one jump", JumpState::Falling, JumpRequest::Requested, 1, 1,
       0, false, JumpRequest::Requested},
      {"in the air with every jump used: it waits", JumpState::Jumping, JumpRequest::Requested, 2,
       2, 0.1f, false, JumpRequest::Requested},
      {"... still just under 0.2 s", JumpState::Jumping, JumpRequest::Requested, 2, 2, 0.17f, false,
       JumpRequest::Requested},
      {"... and is dropped once past 0.2 s", JumpState::Jumping, JumpRequest::Requested, 2, 2,
       0.19f, false, JumpRequest::None},
      {"a request just under 0.2 s old still jumps when a jump is left", JumpState::OnGround,
       JumpRequest::Requested, 0, 1, 0.19f, true, JumpRequest::None},
      {"no request", JumpState::OnGround, JumpRequest::None, 0, 1, 0, false, JumpRequest::None},
      {"before the run has started", JumpState::NotStarted, JumpRequest::NotStarted, 0, 1, 0, false,
       JumpRequest::NotStarted},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    run::RunState state = running(c.jumpMax);
    state.mJumpState = c.jumpState;
    state.mJumpRequest = c.request;
    state.mJumpCount = c.jumpCount;
    state.mJumpRequestTime = c.age;
    state.mJumpBaseY = 0;
    state.mJumpTime = 0.2f;
    EXPECT_EQ(run::serveJumpRequest(state, kFrame, 300), c.jumps);
    EXPECT_EQ(state.mJumpRequest, c.after);
    EXPECT_EQ(state.mJumpState, c.jumps ? JumpState::Jumping : c.jumpState);
    EXPECT_EQ(state.mJumpCount, c.jumpCount + (c.jumps ? 1 : 0));
    EXPECT_EQ(state.mJumpBaseY, c.jumps ? 300 : 0);
    EXPECT_EQ(state.mJumpTime, c.jumps ? 0 : 0.2f);
  }
}

struct DurationCase {
  float actionTime;
  int steps;  // of 1/8 s, the last one ending the action
};

TEST(CatMotion, AnActionLastsItsTimeThenTheCatRunsAgain) {
  // Steps of 1/8 s are exact: an action ends on the step whose time reaches its duration.
  const std::vector<DurationCase> cases = {{0.5f, 4}, {0.7f, 6}, {0.9f, 8}, {1.2f, 10}};
  for (const DurationCase& c : cases) {
    for (const ActionRequest request :
         {ActionRequest::Slide, ActionRequest::Attack, ActionRequest::Shield}) {
      SCOPED_TRACE(testing::Message() << c.actionTime << " s, request " << run::number(request));
      run::RunState state = running(1, c.actionTime);
      state.mActionRequest = request;
      ASSERT_EQ(run::advanceAction(state, 0.125f), ActionChange::Started);
      EXPECT_EQ(state.mActionState, run::actionOf(request));
      EXPECT_EQ(state.mActionRequest, ActionRequest::None);
      EXPECT_EQ(state.mActionTimer, 0) << "the starting step does not count";
      for (int step = 1; step < c.steps; ++step) {
        ASSERT_EQ(run::advanceAction(state, 0.125f), ActionChange::None) << "step " << step;
      }
      EXPECT_EQ(state.mActionState, run::actionOf(request));
      EXPECT_EQ(run::advanceAction(state, 0.125f), ActionChange::Ended);
      EXPECT_EQ(state.mActionState, ActionState::Running);
      EXPECT_EQ(run::advanceAction(state, 0.125f), ActionChange::None);
    }
  }
}

TEST(CatMotion, ANewRequestReplacesTheRunningActionAndRestartsItsTime) {
  struct ReplaceCase {
    ActionState running;
    ActionRequest request;
  };
  const std::vector<ReplaceCase> cases = {
      {ActionState::Running, ActionRequest::Attack},
      {ActionState::Sliding, ActionRequest::Shield},
      {ActionState::Attacking, ActionRequest::Attack},
      {ActionState::Shielding, ActionRequest::Slide},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.running << " then request " << run::number(c.request));
    run::RunState state = running(1, 0.5f);
    state.mActionState = c.running;
    state.mActionTimer = 0.45f;
    state.mActionRequest = c.request;
    EXPECT_EQ(run::advanceAction(state, kFrame), ActionChange::Started);
    EXPECT_EQ(state.mActionState, run::actionOf(c.request));
    EXPECT_EQ(state.mActionTimer, 0);
    // A step that would have ended the old action lets the new one go on.
    EXPECT_EQ(run::advanceAction(state, 0.1f), ActionChange::None);
  }
  // Without a request, running stays running and its timer does not move.
  run::RunState state = running();
  state.mActionTimer = 0.25f;
  EXPECT_EQ(run::advanceAction(state, kFrame), ActionChange::None);
  EXPECT_EQ(state.mActionState, ActionState::Running);
  EXPECT_EQ(state.mActionTimer, 0.25f);
}

TEST(CatMotion, AHitStopsTheRunWhateverTheCatWasDoing) {
  for (const ActionState before : {ActionState::Running, ActionState::Sliding,
                                   ActionState::Attacking, ActionState::Shielding}) {
    SCOPED_TRACE(testing::Message() << before);
    run::RunState state = running();
    state.mActionState = before;
    ASSERT_TRUE(state.advancing());
    run::takeHit(state);
    EXPECT_EQ(state.mActionState, ActionState::Hit);
    EXPECT_FALSE(state.advancing());
  }
}

}  // namespace
