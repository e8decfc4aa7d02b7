#include "game/scene_game.h"

#include "app/screen_transitions.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/random.h"
#include "engine/input/touch_listener.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "game/run_tables.h"

namespace pawsprint {
namespace {

constexpr engine::Size kLayerGameSize{2048, 1152};
constexpr float kLayerGameY = 192;
constexpr int kZLayerGame = 1;
constexpr int kZPause = 18;
constexpr int kZSky = 2;
constexpr int kZBack = 3;
constexpr int kZFront = 4;
constexpr int kZStatus = 15;
constexpr int kZSpeedUp = 16;
constexpr engine::Vec2 kStatusPosition{0, 952};
constexpr engine::Vec2 kSpeedUpPosition{2048, 852};
constexpr std::array<int, 5> kSegmentZ = {10, 9, 8, 7, 6};

// The ground of a segment and its two invisible boxes: the surface and the front face.
constexpr float kGroundPictureY = -750;
constexpr engine::Color4 kGroundBoxColour{50, 255, 50, 0};
constexpr engine::Color4 kGroundFaceColour{255, 50, 50, 0};
constexpr engine::Rect kGroundBox{25, 0, 740, 925};
constexpr engine::Rect kGroundFace{25, 0, 1, 875};
constexpr int kZGroundBox = 2;

std::shared_ptr<engine::LayerColor> makeBox(engine::Color4 colour, const engine::Rect& box) {
  auto layer = engine::LayerColor::create(colour, box.size.width, box.size.height);
  layer->setAnchorPoint({0, 0});
  layer->setPosition(box.origin);
  return layer;
}

}  // namespace

std::shared_ptr<engine::Scene> SCENEGame::createScene() {
  return createScreenScene<SCENEGame>();
}

std::shared_ptr<SCENEGame> SCENEGame::create() {
  return createScreenLayer<SCENEGame>();
}

bool SCENEGame::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Game).className));
  // What the previous screen left in the caches would only crowd out the run's pictures.
  engine::Director::instance().purgeCachedData();

  auto touches = engine::MultiTouchListener::create();
  touches->onTouchesBegan = [this](const auto& list) { onTouchesBegan(list); };
  touches->onTouchesMoved = [this](const auto& list) { onTouchesMoved(list); };
  touches->onTouchesEnded = [this](const auto& list) { onTouchesEnded(list); };
  touches->onTouchesCancelled = [this](const auto& list) { onTouchesEnded(list); };
  addTouchListener(std::move(touches));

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
  mBgQuality = std::clamp(player.mOptionBgQuality, 0, run::kTopQuality);

  addFrameBands(*this, Screen::Game);

  auto layerGame = engine::Layer::create();
  layerGame->setContentSize(kLayerGameSize);
  layerGame->setPosition(0, kLayerGameY);
  mLayerGame = layerGame.get();
  addChild(std::move(layerGame), kZLayerGame, kTagLayerGame);

  createBackgrounds();
  createWeather();
  createStatusAndPause();

  engine::ArmatureDataStore::instance().addArmatureFile(kEnemyFirstFile);
  createSegments();

  auto sign = engine::Sprite::create("data/pic/picUIGame/SpeedUp.png");
  sign->setAnchorPoint({0, 0});
  sign->setPosition(kSpeedUpPosition);
  mSpeedUpSign = sign.get();
  mLayerGame->addChild(std::move(sign), kZSpeedUp, kTagSpeedUp);

  engine::ArmatureDataStore::instance().addArmatureFile(kEnemyFile);
  initCharactor();
  warmUp();
  resetGame();
  return true;
}

void SCENEGame::createBackgrounds() {
  // At the top quality the sky is rolled first, then the stage; below it only the stage.
  const int sky = mBgQuality == run::kTopQuality ? engine::randomBelow(run::kStageCount) : 0;
  const int stage = engine::randomBelow(run::kStageCount);

  auto makePair = [](const run::BackgroundPair& pair, float scale) {
    std::array<std::shared_ptr<engine::Sprite>, 2> sprites = {engine::Sprite::create(pair.first),
                                                              engine::Sprite::create(pair.second)};
    for (const auto& sprite : sprites) {
      sprite->setAnchorPoint({0, 0});
      sprite->setScale(scale);
    }
    return sprites;
  };
  auto addPair = [this](std::array<std::shared_ptr<engine::Sprite>, 2> sprites,
                        std::array<engine::Sprite*, 2>& member, int z, int firstTag) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      member[i] = sprites[i].get();
      mLayerGame->addChild(std::move(sprites[i]), z, firstTag + static_cast<int>(i));
    }
  };

  const float backScale = mBgQuality == run::kTopQuality ? 1.0f : run::kLowQualityBackScale;
  auto back = makePair(
      run::kBacksByQuality[static_cast<std::size_t>(mBgQuality)][static_cast<std::size_t>(stage)],
      backScale);
  addPair(std::move(back), mBgBack, kZBack, kTagBackFirst);
  if (mBgQuality >= run::kFrontFromQuality) {
    addPair(makePair(run::kFronts[static_cast<std::size_t>(stage)], 1), mBgFront, kZFront,
            kTagFrontFirst);
  }
  if (mBgQuality >= run::kSkyFromQuality) {
    addPair(makePair(run::kSkies[static_cast<std::size_t>(sky)], 1), mBgSky, kZSky, kTagSkyFirst);
  }
}

void SCENEGame::createWeather() {
  // The roll is drawn whether or not the option allows weather, so a run's course does not
  // depend on the option.
  const int roll = engine::randomBelow(run::kWeatherRollRange);
  if (!mFlagTenkouEffect || roll >= static_cast<int>(run::kWeathers.size())) {
    return;
  }
  const run::Weather& weather = run::kWeathers[static_cast<std::size_t>(roll)];
  auto system = mParticleFiles.createStopped(weather.particle);
  system->setPosition(weather.x, weather.y);
  mLayerGame->addChild(std::move(system), weather.z, kTagWeather);
}

void SCENEGame::createStatusAndPause() {
  const Common& common = *Common::getInstance();
  auto status = engine::loadLayout(common.mSecretMode ? "data/pic/UIGameStatusSecret.json"
                                                      : "data/pic/UIGameStatus.json");
  mDlabMeter = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(status.get(), "dlabMeter");
  mDlabFish = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(status.get(), "dlabFish");
  connectButton(status.get(), "btnPause", &SCENEGame::btnactPause);
  status->setPosition(kStatusPosition);
  mLayerGame->addChild(std::move(status), kZStatus, kTagStatus);

  auto pause = engine::loadLayout(common.getLayoutPath("UIGamePause"));
  connectButton(pause.get(), "btnPauseBackMain", &SCENEGame::btnactPauseBackMain);
  connectButton(pause.get(), "btnPauseEnd", &SCENEGame::btnactPauseCancel);
  pause->setPosition(0, 0);
  pause->setVisible(false);
  mLayoutPause = pause.get();
  addChild(std::move(pause), kZPause, kTagPause);
}

void SCENEGame::connectButton(engine::Node* layout, const char* name,
                              void (SCENEGame::*handler)(engine::Widget*, engine::TouchEventType)) {
  if (engine::Widget* button = WidgetUtil::getChildByNameRecursion(layout, name)) {
    button->addTouchEventListener(
        [this, handler](engine::Widget* sender, engine::TouchEventType type) {
          (this->*handler)(sender, type);
        });
  }
}

void SCENEGame::createSegments() {
  for (std::size_t i = 0; i < mLayerObjectRoot.size(); ++i) {
    auto segment = engine::Layer::create();
    segment->setContentSize({run::kSegmentWidth, kLayerGameSize.height});
    segment->setAnchorPoint({0, 0});

    auto ground = engine::Sprite::create("data/pic/picUIGame/field.png");
    ground->setAnchorPoint({0, 0});
    ground->setPosition(0, kGroundPictureY);
    ground->addChild(makeBox(kGroundBoxColour, kGroundBox), kZGroundBox, "HanteiObj");
    ground->addChild(makeBox(kGroundFaceColour, kGroundFace), kZGroundBox, "HanteiObjDamage");
    segment->addChild(std::move(ground), 1, run::kTagGround);

    mLayerObjectRoot[i] = segment.get();
    mLayerGame->addChild(std::move(segment), kSegmentZ[i], kTagSegmentFirst + static_cast<int>(i));
  }
}

void SCENEGame::warmUp() {
  engine::Node& segment = *mLayerObjectRoot[3];
  for (const int kind : run::kWarmUpKinds) {
    addFieldObject(kind, segment, {0, 0});
  }
  deleteFieldObject(segment);
}

void SCENEGame::onEnter() {
  Layer::onEnter();
  pushViewEnd();
}

void SCENEGame::update(float dt) {
  if (mActionState == 7) {
    // The hit is being handled, the result counts up, or the run was left: the course stands
    // still.
    switch (mJumpState) {
      case 8:
        showScore();
        break;
      case 9:
        showFish();
        break;
      case 10:
        showFishBonus();
        break;
      default:
        break;
    }
    return;
  }
  mMeter += mSpeed * dt * run::kMetersPerUnit;
  showMeter();

  for (engine::Sprite* sky : mBgSky) {
    updateBgLoop(sky, run::kSkyFactor, dt);
  }
  for (engine::Sprite* front : mBgFront) {
    updateBgLoop(front, run::kFrontFactor, dt);
  }
  for (engine::Sprite* back : mBgBack) {
    updateBgLoop(back, run::kBackFactor, dt);
  }
  for (engine::Layer* segment : mLayerObjectRoot) {
    updatelayerObjectRoot(*segment, dt);
  }
  updateCharactor(dt);
  updateLevel();
}

void SCENEGame::showMeter() {
  const int meters = static_cast<int>(mMeter);  // truncated: 49.9 m shows 49
  if (meters != mMeterShown && mDlabMeter != nullptr) {
    mMeterShown = meters;
    mDlabMeter->setString(std::to_string(meters));
  }
}

engine::Rect SCENEGame::hitBoxInLayerGame(const engine::Node& box) const {
  engine::Vec2 origin = box.getPosition();
  for (const engine::Node* node = box.getParent(); node != nullptr && node != mLayerGame;
       node = node->getParent()) {
    origin += node->getPosition();
  }
  const engine::Size size = box.getContentSize();
  return {origin.x, origin.y, size.width, size.height};
}

}  // namespace pawsprint
