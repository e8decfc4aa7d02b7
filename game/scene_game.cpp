/*
 * Builds the run screen and drives it frame by frame. init() first copies the difficulty and the
 * player's options into members, because createBackgrounds() and createWeather() choose by them,
 * and then fills the game layer, which has to exist before anything is added to it. It ends by
 * resetting the run, once the parts to reset are in place. From then on update() moves the course
 * and checks the level, or steps the result's count-up while the action state is Hit.
 */
#include "game/scene_game.h"

#include "app/screen_transitions.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/random.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "game/run_tables.h"

namespace pawsprint {
namespace {

constexpr int kZSpeedUp = 16;
constexpr engine::Vec2 kSpeedUpPosition{2048, 852};

}  // namespace

SCENEGame::SCENEGame() : RunStage(kStageLayout) {}

bool SCENEGame::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Game).className));
  // What the previous screen left in the caches would only crowd out the run's pictures.
  engine::Director::instance().purgeCachedData();

  listenForGestures(*this);

  const Common& common = *Common::getInstance();
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  mGameDifficulty = std::clamp(common.mDifficulty, run::kEasy, run::kHard);
  mSoundManager = SoundBgm::getInstance();
  mSoundType = player.mSelectedSound;
  mSoundManager->loadSoundGame(mSoundType, true);

  mFlagTapJump = player.mOptionFlagTapJump;
  mFlagCharaEffect = player.mOptionFlagCharaEffect;
  mFlagTenkouEffect = player.mOptionFlagTenkouEffect;
  mFlickLength = player.mOptionFlickLength;
  // createBackgrounds() uses this as an index into kBacksByQuality, so a saved value outside the
  // table must not get through: -1 becomes 0, and anything above kTopQuality becomes kTopQuality.
  mBgQuality = std::clamp(player.mOptionBgQuality, 0, run::kTopQuality);

  addFrameBands(*this, Screen::Game);

  createLayerGame(*this);

  createBackgrounds();
  createWeather();
  createStatusAndPause();

  engine::ArmatureDataStore::instance().addArmatureFile(kEnemyFirstFile);
  createSegments();

  auto sign = engine::Sprite::create("data/pic/picUIGame/SpeedUp.png");
  sign->setAnchorPoint({0, 0});
  sign->setPosition(kSpeedUpPosition);
  // The pointer has to be taken before the move below, which leaves `sign` empty; from then on the
  // layer holds the sprite.
  mSpeedUpSign = sign.get();
  mLayerGame->addChild(std::move(sign), kZSpeedUp, kTagSpeedUp);

  engine::ArmatureDataStore::instance().addArmatureFile(kEnemyFile);
  initCharactor();
  warmUp();
  resetGame();
  return true;
}

// Back and front share one stage roll, so their pictures belong together, while the sky has a roll
// of its own. Below the top quality `sky` stays 0, so a sky shown there is the first in kSkies.
void SCENEGame::createBackgrounds() {
  // At the top quality the sky is rolled first, then the stage; below it only the stage.
  const int sky = mBgQuality == run::kTopQuality ? engine::randomBelow(run::kStageCount) : 0;
  const int stage = engine::randomBelow(run::kStageCount);

  const float backScale = mBgQuality == run::kTopQuality ? 1.0f : run::kLowQualityBackScale;
  addBackgroundPair(
      run::kBacksByQuality[static_cast<std::size_t>(mBgQuality)][static_cast<std::size_t>(stage)],
      mBgBack, kZBack, kTagBackFirst, backScale);
  if (mBgQuality >= run::kFrontFromQuality) {
    addBackgroundPair(run::kFronts[static_cast<std::size_t>(stage)], mBgFront, kZFront,
                      kTagFrontFirst);
  }
  if (mBgQuality >= run::kSkyFromQuality) {
    addBackgroundPair(run::kSkies[static_cast<std::size_t>(sky)], mBgSky, kZSky, kTagSkyFirst);
  }
}

// A roll below the number of weathers is itself the index into kWeathers, and any higher roll
// means a run without weather. With three entries, rolls 0 to 2 would pick one and 3 upwards none.
// In that case no child carries kTagWeather.
void SCENEGame::createWeather() {
  // The roll is drawn whether or not the option allows weather, so a run's course does not
  // depend on the option.
  const int roll = engine::randomBelow(run::kWeatherRollRange);
  if (!mFlagTenkouEffect || roll >= static_cast<int>(run::kWeathers.size())) {
    return;
  }
  const run::Weather& weather = run::kWeathers[static_cast<std::size_t>(roll)];
  auto system = particleFiles().createStopped(weather.particle);
  system->setPosition(weather.x, weather.y);
  mLayerGame->addChild(std::move(system), weather.z, kTagWeather);
}

void SCENEGame::createStatusAndPause() {
  const Common& common = *Common::getInstance();
  createStatus(
      common.mSecretMode ? "data/pic/UIGameStatusSecret.json" : "data/pic/UIGameStatus.json",
      [this](engine::Widget* sender, engine::TouchEventType type) { btnactPause(sender, type); });
  createPause(*this, [this](engine::Widget* sender, engine::TouchEventType type) {
    btnactPauseBackMain(sender, type);
  });
}

void SCENEGame::update(float dt) {
  if (mState.mActionState == run::ActionState::Hit) {
    // The hit is being handled, the result counts up, or the run was left: the course stands
    // still.
    stepResultCount();
    return;
  }
  stepCourse(dt);
  updateLevel();
}

}  // namespace pawsprint
