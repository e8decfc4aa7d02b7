// The whole screen is the controller: a flick up jumps, down slides, right attacks and left
// shields (as the difficulty allows); a tap jumps with the tap-jump option. Each finger gives at
// most one flick, the moment it first passes a threshold.
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

constexpr int kUp = 0;
constexpr int kRight = 1;
constexpr int kDown = 2;
constexpr int kLeft = 3;

bool knownFinger(const engine::Touch& touch) {
  return touch.id >= 0 && touch.id < run::kTouchIds;
}

}  // namespace

void SCENEGame::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& touch : touches) {
    if (knownFinger(touch)) {
      mTouchStart[static_cast<std::size_t>(touch.id)] = touch.location;
      mTouchDone[static_cast<std::size_t>(touch.id)] = false;
    }
  }
}

void SCENEGame::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  const run::Gestures allowed =
      run::kGesturesByDifficulty[static_cast<std::size_t>(mGameDifficulty)];
  for (const engine::Touch& touch : touches) {
    if (!knownFinger(touch)) {
      continue;
    }
    const auto id = static_cast<std::size_t>(touch.id);
    // A finger that has had its flick ends the look at this event, as does a run not started.
    if (mTouchDone[id] || mState.mActionState == run::ActionState::NotStarted) {
      return;
    }
    const engine::Vec2 move = touch.location - mTouchStart[id];
    if (move.y > static_cast<float>(mFlickLength[kUp])) {
      mState.mJumpRequestTime = 0;
      mState.mJumpRequest = run::JumpRequest::Requested;
    } else if (move.y < -static_cast<float>(mFlickLength[kDown])) {
      mState.mActionRequest = run::ActionRequest::Slide;
    } else if (move.x > static_cast<float>(mFlickLength[kRight])) {
      if (allowed.attack) {
        mState.mActionRequest = run::ActionRequest::Attack;
      }
    } else if (move.x < -static_cast<float>(mFlickLength[kLeft])) {
      if (allowed.shield) {
        mState.mActionRequest = run::ActionRequest::Shield;
      }
    } else {
      continue;  // not far enough yet
    }
    mTouchDone[id] = true;
  }
}

void SCENEGame::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& touch : touches) {
    if (!knownFinger(touch)) {
      continue;
    }
    if (mTouchDone[static_cast<std::size_t>(touch.id)] ||
        mState.mJumpState == run::JumpState::NotStarted || !mFlagTapJump) {
      return;
    }
    mState.mJumpRequestTime = 0;
    mState.mJumpRequest = run::JumpRequest::Requested;
  }
}

}  // namespace pawsprint
