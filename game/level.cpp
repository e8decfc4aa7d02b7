// The speed check: every 50 meters (at the start speed) the course gets harder, every fifth
// check the speed rises, up to the cap.
#include <algorithm>
#include <span>

#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/scene/sprite.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

constexpr double kSignMoveSeconds = 0.4;
constexpr double kSignHoldSeconds = 1.0;

// Takes the first row whose upToCheck is not below the check, so a row's limit still belongs to it
// and the rows must stand in rising order. Checks beyond the last row keep its rise; the tables
// must not be empty, or back() has nothing to give.
float speedRiseAt(int difficulty, int check) {
  const std::span<const run::SpeedStep> steps =
      difficulty == run::kHard ? std::span<const run::SpeedStep>(run::kHardSpeedSteps)
                               : std::span<const run::SpeedStep>(run::kEasyNormalSpeedSteps);
  const auto found = std::find_if(steps.begin(), steps.end(), [check](const run::SpeedStep& step) {
    return check <= step.upToCheck;
  });
  return found != steps.end() ? found->rise : steps.back().rise;
}

}  // namespace

// Handles at most one check a call, and only once the distance is strictly past the mark.
void SCENEGame::updateLevel() {
  if (mMeter <= static_cast<float>(mLevelMeterNext)) {
    return;
  }
  ++mLevelCount;
  const float before = mSpeed;
  if (mLevelCount % run::kChecksPerRise == 0) {
    const float next = mSpeed + speedRiseAt(mGameDifficulty, mLevelCount);
    // A rise that lands exactly on the cap still gets its sign and sound.
    if (next > run::kSpeedMax) {
      mSpeed = run::kSpeedMax;  // at the cap: no sign, no sound
    } else {
      mSpeed = next;
      showSpeedUpSign();
      if (mSoundManager != nullptr) {
        mSoundManager->playSoundSpeedUp();
      }
    }
  }
  // Counts on from the old mark, not from mMeter, so overshoot does not add up. The new speed sets
  // the gap: at twice run::kSpeedStart the next check is 100 meters on instead of 50.
  mLevelMeterNext = static_cast<int>(static_cast<float>(mLevelMeterNext) +
                                     mSpeed / run::kSpeedStart * run::kMetersPerCheck);

  // The check that lifts the speed up to the cap still counts as a rise; later ones, with the
  // speed already there, take the other branch.
  if (before < mSpeed) {
    mRateObstacle += run::kRateChangeAtRise.obstacle;
    mRateHeight += run::kRateChangeAtRise.height;
  } else {
    const run::RateChange& change =
        run::kRateChangeWithoutRise[static_cast<std::size_t>(mGameDifficulty)];
    mRateObstacle = std::min(mRateObstacle + change.obstacle, run::kRateCap);
    mRateHeight = std::min(mRateHeight + change.height, run::kRateCap);
  }
}

// A sign still moving from the last rise is stopped and starts over from the right. One pass takes
// 0.4 + 1.0 + 0.4 = 1.8 s; a sign 600 wide holds at x = 1024 - 300 = 724.
void SCENEGame::showSpeedUpSign() {
  const float width = mSpeedUpSign->getContentSize().width;
  const float y = mSpeedUpSign->getPositionY();
  mSpeedUpSign->stopAllActions();
  mSpeedUpSign->setPositionX(2048);
  mSpeedUpSign->runAction(engine::sequence(engine::moveTo(kSignMoveSeconds, {1024 - width / 2, y}),
                                           engine::delay(kSignHoldSeconds),
                                           engine::moveTo(kSignMoveSeconds, {-width, y})));
}

}  // namespace pawsprint
