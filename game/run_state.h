// The run's state as a value: the cat's vertical and action states, the gesture requests waiting
// for the next frame, its timers and the distance and fish so far. The run screen and the tutorial
// each hold one (through RunStage); the frame step reads and changes it, and tests set exact
// states on it. The states' numbers are the ones the rules give, so replays and saves that carry
// them stay as they are.
#pragma once

#include "game/run_tables.h"

namespace pawsprint::run {

/// `mJumpState`: where the cat is vertically.
enum class JumpState {
  NotStarted = 0,  // the opening is under way
  OnGround = 1,
  Jumping = 2,
  Falling = 3,  // ran off an edge
};

/// `mJumpRequest`: a jump asked for by a gesture, served by the next frame step.
enum class JumpRequest {
  NotStarted = 0,
  None = 1,
  Requested = 2,
};

/// `mActionState`: what the cat does besides jumping, and whether the run advances.
enum class ActionState {
  NotStarted = 0,
  Running = 1,
  Sliding = 4,
  Attacking = 5,
  Shielding = 6,
  Hit = 7,       // a hit is being handled, the result is up or the run was left: no step
  PageOpen = 8,  // the tutorial shows a page: no step, animations go on
};

/// `mActionRequest`: an action asked for by a gesture; the numbers are those of the action.
enum class ActionRequest {
  NotStarted = 0,
  None = 1,
  Slide = 4,
  Attack = 5,
  Shield = 6,
};

/// The action state that an action request starts.
constexpr ActionState actionOf(ActionRequest request) {
  return static_cast<ActionState>(static_cast<int>(request));
}

/// Whether `request` asks for a slide, an attack or a shield.
constexpr bool isAction(ActionRequest request) {
  return request == ActionRequest::Slide || request == ActionRequest::Attack ||
         request == ActionRequest::Shield;
}

/// The result screen's count-up phase, stepped once a frame by the run's update. The rules
/// number the phases 7-10 (they share the jump state's slot there).
enum class ResultPhase {
  Off = 0,         // no result on screen
  Waiting = 7,     // between phases, or done
  Meters = 8,      // the distance counts up
  Fish = 9,        // the fish count up
  FishBonus = 10,  // the fish with their bonus count up
};

/// The number of a state as the rules write it (logs, state dumps).
template <typename State>
constexpr int number(State state) {
  return static_cast<int>(state);
}

/// The values of a run that change from frame to frame, with the names the rules give them.
struct RunState {
  // Set when the cat is built: the jump speed from the difficulty (the catalogue's row), the
  // jumps, action time and lives from the skill powers (the tutorial's fixed values there).
  float mJumpSpeed = 0;    // upward speed at the start of a jump, units per second
  float mJumpGravity = 0;  // gravity of a jump, units per second squared
  float mFallGravity = 0;  // fall coefficient after running off an edge
  float mActionTime = 0;   // seconds a slide, attack or shield lasts
  float mSpeedStart = 0;   // scroll speed at the start of a run, units per second
  int mJumpMax = 1;        // jumps allowed before landing again

  float mSpeed = 0;            // scroll speed, units per second
  float mCharaBottomPrev = 0;  // bottom of the body hit box in the previous step
  JumpState mJumpState = JumpState::NotStarted;
  JumpRequest mJumpRequest = JumpRequest::NotStarted;
  float mJumpTime = 0;         // seconds since the current jump or fall began
  float mJumpRequestTime = 0;  // age of the pending jump request, seconds
  int mJumpCount = 0;          // jumps used since the last landing
  float mJumpBaseY = 0;        // height of the cat's box when the jump or fall began
  ActionState mActionState = ActionState::NotStarted;
  ActionRequest mActionRequest = ActionRequest::NotStarted;
  float mActionTimer = 0;  // seconds since the current action began
  int mFieldHeight = 0;    // height of the segment placed last: 0, 180, 360 or 540
  float mMeter = 0;        // distance run, in meters
  int mFishCount = 0;      // fish collected in this run

  /// Whether the frame step advances the course and the cat.
  bool advancing() const {
    return mActionState != ActionState::Hit && mActionState != ActionState::PageOpen;
  }
};

/// The course generator's state (the run's; the tutorial's course is fixed): the set in
/// progress, the streaks that force a change, the rates and the next speed check.
struct CourseState {
  bool mAfterEdge = false;   // the last obstacle left an edge the cat may land behind
  bool mAfterSet = false;    // a set (or a hanging spike at the far end) has just ended
  int mLevelCount = 0;       // speed checks passed in this run
  int mSetStep = kNoSet;     // step of the scripted set in progress
  int mSetVariant = 0;       // 0 or 1: the variant of that set
  int mKeepHeightCount = 0;  // segments in a row whose height roll missed
  int mNoObstacleCount = 0;  // segments in a row whose obstacle roll missed
  int mNoFishCount = 0;      // segments in a row whose fish roll missed
  int mLevelMeterNext = 0;   // meters of the next speed check
  int mRateFish = 0;         // chances per 10000 on a new segment
  int mRateHeight = 0;
  int mRateObstacle = 0;
};

/// The run's lives and what it counts towards the player's lifetime totals.
struct RunTotals {
  int mLifeMax = 1;  // lives at the start of the run
  int mLife = 1;     // lives left
  int mJumpTotal = 0;
  int mSlidingTotal = 0;
  int mAttackTotal = 0;
  int mDeffenseTotal = 0;  // shield actions (the stored total is "DF_Total_Deffense")
};

}  // namespace pawsprint::run
