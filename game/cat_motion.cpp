/*
 * Works out the cat's height from a base height and the time since it left that height, instead of
 * summing a velocity step by step. serveJumpRequest and runOffEdge start a curve by setting
 * mJumpBaseY and zeroing mJumpTime, moveVertically advances that clock, and land ends the flight.
 * Actions run beside this on their own timer.
 */
#include "game/cat_motion.h"

#include "game/run_tables.h"

namespace pawsprint::run {

float jumpHeight(const RunState& state) {
  const float t = state.mJumpTime;
  // The peak comes at speed / gravity: with speed 1000 and gravity 2000, 250 above the base after
  // 0.5 seconds.
  return state.mJumpBaseY + state.mJumpSpeed * t - 0.5f * state.mJumpGravity * t * t;
}

float fallHeight(const RunState& state) {
  const float t = state.mJumpTime;
  // There is no factor of one half here, so mFallGravity is half the real acceleration: 1000 drops
  // the cat 250 in 0.5 seconds.
  return state.mJumpBaseY - state.mFallGravity * t * t;
}

VerticalStep moveVertically(RunState& state, float dt) {
  VerticalStep step;
  if (state.mJumpState == JumpState::Jumping) {
    // Must be read before dt is added, since a zero clock is what marks the first step.
    step.jumpBegins = state.mJumpTime == 0;
    state.mJumpTime += dt;
    step.height = jumpHeight(state);
  } else if (state.mJumpState == JumpState::Falling) {
    state.mJumpTime += dt;
    step.height = fallHeight(state);
  }
  return step;
}

std::optional<float> land(RunState& state, float top) {
  if (state.mJumpState != JumpState::Jumping && state.mJumpState != JumpState::Falling) {
    return std::nullopt;
  }
  state.mJumpState = JumpState::OnGround;
  state.mJumpCount = 0;
  return top;
}

bool runOffEdge(RunState& state, float height) {
  if (state.mJumpState != JumpState::OnGround) {
    return false;
  }
  // With mJumpMax 1 a falling cat cannot jump; with 2 it has one jump left.
  state.mJumpCount = 1;
  state.mJumpState = JumpState::Falling;
  state.mJumpBaseY = height;
  state.mJumpTime = 0;
  return true;
}

void takeHit(RunState& state) {
  state.mActionState = ActionState::Hit;
}

ActionChange advanceAction(RunState& state, float dt) {
  if (isAction(state.mActionRequest)) {
    state.mActionState = actionOf(state.mActionRequest);
    state.mActionRequest = ActionRequest::None;
    state.mActionTimer = 0;
    return ActionChange::Started;
  }
  if (state.mActionState == ActionState::Running) {
    return ActionChange::None;
  }
  state.mActionTimer += dt;
  if (state.mActionTimer < state.mActionTime) {
    return ActionChange::None;
  }
  state.mActionState = ActionState::Running;
  return ActionChange::Ended;
}

bool serveJumpRequest(RunState& state, float dt, float height) {
  if (state.mJumpRequest != JumpRequest::Requested) {
    return false;
  }
  // Nothing here zeroes this time, so the wait counts on from the value the request came with.
  state.mJumpRequestTime += dt;
  // Tested before the time limit, so a jump that is available is served even on the step that
  // passes the limit. In the air the new curve starts at the current height.
  if (state.mJumpCount < state.mJumpMax) {
    state.mJumpBaseY = height;
    state.mJumpTime = 0;
    ++state.mJumpCount;
    state.mJumpState = JumpState::Jumping;
    state.mJumpRequest = JumpRequest::None;
    return true;
  }
  if (state.mJumpRequestTime > kJumpRequestSeconds) {
    state.mJumpRequest = JumpRequest::None;
  }
  return false;
}

}  // namespace pawsprint::run
