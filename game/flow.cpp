// The life of a run around the running itself: the start state, the curtains, and what the
// screen releases when it is left.
#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "core/sound_bgm.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "game/course_generator.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

constexpr engine::Vec2 kCharaStart{-240, 175};

/// The objects the first screen of each difficulty shows, all on the last segment.
constexpr std::array<std::array<run::Placement, 2>, run::kDifficultyCount> kStartObjects = {{
    {{{run::kKindMetalBlock, 0, 150}, run::kNoPlacement}},
    {{{run::kKindTallEnemy, 220, 150}, {run::kKindTallEnemy, 450, 150}}},
    {{{run::kKindTallBlock, 345, 150}, run::kNoPlacement}},
}};

constexpr int kReviewAfterRuns = 10;

// The lights exist only with the effects on and extra lives to show, so a missing one is passed
// over.
void restartIfThere(engine::Node& parent, int tag) {
  if (auto* system = parent.getChildByTag<engine::ParticleSystem>(tag)) {
    system->start();
  }
}

}  // namespace

// Needs the cat built and its powers set, since it reads mSpeedStart, mLifeMax and mCharaNode. It
// leaves the stage ready but not running: the opening starts the run.
void SCENEGame::resetGame() {
  const bool secret = Common::getInstance()->mSecretMode;
  mResult = {};  // no result up: the phase is Off again
  mTouchStart.fill({0, 0});
  mTouchDone.fill(false);

  // Secret mode changes only the current speed; mSpeedStart keeps its value and still sets the
  // first speed check below.
  mState.mSpeed = secret ? run::kSpeedSecret : mState.mSpeedStart;
  mTotals.mLife = mTotals.mLifeMax;

  run::resetGenerator(mCourse);
  // The seed is kept because runStart reports it: it has to be the very one the course's random
  // source starts from.
  mRunSeed = Common::getInstance()->mFixedRunSeed.value_or(engine::derivedSeed());
  mCourseRandom.reseed(mRunSeed);
  // The first check moves out in proportion to the start speed: at kSpeedStart the ratio is 1 and
  // the check stands at kMetersPerCheck, at twice that speed it would stand twice as far.
  mCourse.mLevelMeterNext =
      static_cast<int>(mState.mSpeedStart / run::kSpeedStart * run::kMetersPerCheck);
  const run::Rates rates =
      secret ? run::kSecretRates : run::kStartRates[static_cast<std::size_t>(mGameDifficulty)];
  // resetGenerator leaves the rates and the next check alone, so without these lines a retry would
  // go on with the last run's values.
  mCourse.mRateFish = rates.fish;
  mCourse.mRateHeight = rates.height;
  mCourse.mRateObstacle = rates.obstacle;

  mTotals.mJumpTotal = 0;
  mTotals.mSlidingTotal = 0;
  mTotals.mAttackTotal = 0;
  mTotals.mDeffenseTotal = 0;

  // The weather rests during the opening; animendInit2 starts it again when the run begins.
  if (auto* weather = mLayerGame->getChildByTag<engine::ParticleSystem>(kTagWeather)) {
    weather->stop();
  }
  // Hits in the last run may have stopped these lights, and the lives are full again.
  restartIfThere(*mCharaNode, kTagLifeLight1);
  restartIfThere(*mCharaNode, kTagLifeLight2);

  resetStage(kCharaStart);
  for (const run::Placement& placement : kStartObjects[static_cast<std::size_t>(mGameDifficulty)]) {
    // Each difficulty has two places; kind 0 marks one left empty.
    if (placement.kind != 0) {
      addFieldObject(placement.kind, *mLayerObjectRoot.back(), {placement.x, placement.y});
    }
  }
}

void SCENEGame::onCurtainOpened() {
  // The run's proof starts here, after a first opening and a retry alike.
  host_activity::call(host_activity::kRunBegan, host_activity::kTextSignature,
                      {run::startLines(runStart())});
  animInit();
}

// Reads the options as they are at the call, but the seed from resetGame, which must have run
// before.
run::RunStart SCENEGame::runStart() const {
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  return {.seed = mRunSeed,
          .difficulty = mGameDifficulty,
          .secret = Common::getInstance()->mSecretMode,
          .cat = player.mSelectedCat,
          .ride = player.mSelectedRide,
          .tapJump = mFlagTapJump,
          .flickLength = mFlickLength,
          .quality = mBgQuality,
          .charaEffect = mFlagCharaEffect,
          .weatherEffect = mFlagTenkouEffect};
}

// From here on animendInit2 no longer starts the run and showPause no longer freezes the game,
// both of which could otherwise happen under the closing curtain.
void SCENEGame::onCurtainClosing() {
  mLeavingForTitle = true;
}

// Sounds and animation files are let go while this screen is still up, before the title replaces
// it.
void SCENEGame::onCurtainClosed() {
  mSoundManager->stopBgm();
  mSoundManager->loadSoundGame(mSoundType, false);

  releaseAnimationFiles();

  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  // mTotalPlay goes up at each result, so the tenth finished run is the first to qualify. The
  // popup is only marked as pending here.
  if (!player.getReviewBonus() && player.mTotalPlay >= kReviewAfterRuns) {
    Common::getInstance()->mReviewPopupPending = true;
  }
  if (auto title = makeScreenScene(Screen::Main)) {
    replaceScreen(std::move(title));
  }
}

}  // namespace pawsprint
