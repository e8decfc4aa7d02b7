// The run screen's side of the course: a recycled segment gets the nodes of what the generator
// planned for it, and a speed check that raised the speed shows the sign and plays its sound.
#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/core/geometry.h"
#include "engine/scene/sprite.h"
#include "game/course_generator.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

constexpr double kSignMoveSeconds = 0.4;
constexpr double kSignHoldSeconds = 1.0;

}  // namespace

void SCENEGame::updatelayerObjectRoot(engine::Node& segment, float dt) {
  float y = segment.getPositionY();
  if (scrollSegment(segment, dt)) {
    const run::SegmentPlan plan = run::nextSegment(
        mCourse, mState, mGameDifficulty, [this](int range) { return mCourseRandom.below(range); });
    for (const run::Placement& object : plan.objects) {
      addFieldObject(object.kind, segment, {object.x, object.y});
    }
    y = plan.height;
  }
  segment.setPositionY(y);
  mState.mFieldHeight = static_cast<int>(y);
}

void SCENEGame::updateLevel() {
  if (run::checkSpeed(mCourse, mState, mGameDifficulty).speedUp) {
    showSpeedUpSign();
    if (mSoundManager != nullptr) {
      mSoundManager->playSoundSpeedUp();
    }
  }
}

void SCENEGame::showSpeedUpSign() {
  const float width = mSpeedUpSign->getContentSize().width;
  const float y = mSpeedUpSign->getPositionY();
  mSpeedUpSign->stopAllActions();
  mSpeedUpSign->setPositionX(engine::kDesignSize.width);
  mSpeedUpSign->runAction(engine::sequence(
      engine::moveTo(kSignMoveSeconds, {engine::kDesignSize.width / 2 - width / 2, y}),
      engine::delay(kSignHoldSeconds), engine::moveTo(kSignMoveSeconds, {-width, y})));
}

}  // namespace pawsprint
