// The life of a run around the running itself: the start state, the curtains, and what the
// screen releases when it is left.
#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/random.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

constexpr engine::Vec2 kCharaStart{-240, 175};
constexpr float kFirstSegmentX = -370;
constexpr std::array<int, 5> kSegmentZ = {10, 9, 8, 7, 6};

/// The objects the first screen of each difficulty shows, all on the last segment.
constexpr std::array<std::array<run::Placement, 2>, run::kDifficultyCount> kStartObjects = {{
    {{{run::kKindMetalBlock, 0, 150}, run::kNoPlacement}},
    {{{run::kKindTallEnemy, 220, 150}, {run::kKindTallEnemy, 450, 150}}},
    {{{run::kKindTallBlock, 345, 150}, run::kNoPlacement}},
}};

// The opening: three enemy cats race off to the right, then the cat jumps in.
constexpr std::array<const char*, 3> kOpeningRuns = {"Run", "Run2", "Run3"};
constexpr std::array<double, 3> kOpeningSeconds = {2.2, 2.4, 3.0};
constexpr float kOpeningStartX = -300;
constexpr float kOpeningY = 165;
constexpr engine::Vec2 kOpeningGoal{2348, 175};
constexpr int kOpeningSpread = 100;
constexpr engine::Vec2 kSmokeInCat{-40, -60};
constexpr double kJumpInSeconds = 0.4;
constexpr float kJumpInHeight = 230;
constexpr int kZOpeningEnemy = 13;

// The revival's white-out, step by step.
constexpr int kZWhite = 19;
constexpr int kZRebirth = 20;
constexpr engine::Vec2 kRebirthPosition{-250, 576};
constexpr double kRebirthSparkDelay = 0.2;
constexpr double kWhiteDelay = 0.7;
constexpr double kWhiteFadeIn = 1.2;
constexpr double kWhiteHold = 0.3;
constexpr double kWhiteFadeOut = 0.3;
constexpr double kRevivalTail = 0.5;

constexpr int kReviewAfterRuns = 10;

void placePair(const std::array<engine::Sprite*, 2>& pair) {
  if (pair[0] != nullptr) {
    pair[0]->setPosition(0, 0);
    pair[1]->setPosition(run::kBackgroundWidth, 0);
  }
}

void restartIfThere(engine::Node& parent, int tag) {
  if (auto* system = parent.getChildByTag<engine::ParticleSystem>(tag)) {
    system->start();
  }
}

}  // namespace

void SCENEGame::resetGame() {
  const bool secret = Common::getInstance()->mSecretMode;
  mResultSkipped = false;
  mTouchStart.fill({0, 0});
  mTouchDone.fill(false);

  mSpeed = secret ? run::kSpeedSecret : mSpeedStart;
  mLife = mLifeMax;

  mAfterEdge = false;
  mAfterSet = false;
  mSetStep = run::kNoSet;
  mLevelCount = 0;
  mKeepHeightCount = 0;
  mNoObstacleCount = 0;
  mNoFishCount = 0;
  mLevelMeterNext = static_cast<int>(mSpeedStart / run::kSpeedStart * run::kMetersPerCheck);
  const run::Rates rates =
      secret ? run::kSecretRates : run::kStartRates[static_cast<std::size_t>(mGameDifficulty)];
  mRateFish = rates.fish;
  mRateHeight = rates.height;
  mRateObstacle = rates.obstacle;

  mJumpCount = 0;
  mMeter = 0;
  mFishCount = 0;
  mJumpTotal = 0;
  mSlidingTotal = 0;
  mAttackTotal = 0;
  mDeffenseTotal = 0;

  if (auto* weather = mLayerGame->getChildByTag<engine::ParticleSystem>(kTagWeather)) {
    weather->stop();
  }
  restartIfThere(*mCharaNode, kTagLifeLight1);
  restartIfThere(*mCharaNode, kTagLifeLight2);

  mMeterShown = 0;
  if (mDlabMeter != nullptr) {
    mDlabMeter->setString("0");
  }
  if (mDlabFish != nullptr) {
    mDlabFish->setString("0");
  }

  mJumpState = 0;
  mJumpRequest = 0;
  mActionState = 0;
  mActionRequest = 0;

  placePair(mBgBack);
  placePair(mBgFront);
  placePair(mBgSky);

  mCharaNode->setPosition(kCharaStart);

  for (std::size_t i = 0; i < mLayerObjectRoot.size(); ++i) {
    engine::Layer& segment = *mLayerObjectRoot[i];
    deleteFieldObject(segment);
    segment.setPosition(kFirstSegmentX + run::kSegmentWidth * static_cast<float>(i), 0);
    segment.setLocalZOrder(kSegmentZ[i]);
  }
  mFieldHeight = 0;
  for (const run::Placement& placement : kStartObjects[static_cast<std::size_t>(mGameDifficulty)]) {
    if (placement.kind != 0) {
      addFieldObject(placement.kind, *mLayerObjectRoot.back(), {placement.x, placement.y});
    }
  }
}

void SCENEGame::pushViewEnd() {
  runOpeningCurtain(*this, Screen::Game, [this] { animendPushViewEnd(); });
}

void SCENEGame::animendPushViewEnd() {
  removeOpeningCurtain(*this, Screen::Game);
  animInit();
}

void SCENEGame::animInit() {
  for (int i = 0; i < 3; ++i) {
    const auto index = static_cast<std::size_t>(i);
    auto enemy = engine::Armature::create("ANIMCharaEnemyFirst");
    enemy->setAnchorPoint({0, 0});
    enemy->setPosition(static_cast<float>(i * engine::randomBelow(kOpeningSpread)) + kOpeningStartX,
                       kOpeningY);
    auto smoke = mParticleFiles.createStopped("data/pic/Particle/RunSmoke/particle_texture.plist");
    smoke->setAnchorPoint({0, 0});
    smoke->setPosition(kSmokeInCat);
    smoke->start();
    enemy->addChild(std::move(smoke));
    enemy->play(kOpeningRuns[index]);
    if (i == 2) {
      enemy->runAction(engine::sequence(engine::moveTo(kOpeningSeconds[index], kOpeningGoal),
                                        engine::call([this] { animendInit(); })));
    } else {
      enemy->runAction(engine::moveTo(kOpeningSeconds[index], kOpeningGoal));
    }
    mLayerGame->addChild(std::move(enemy), kZOpeningEnemy, kTagOpeningEnemyFirst + i);
  }
  mSoundManager->loadSoundEnemyRun(true);
  mSoundManager->playSoundEnemyRun();
}

void SCENEGame::animendInit() {
  for (int i = 0; i < 3; ++i) {
    mLayerGame->removeChildByTag(kTagOpeningEnemyFirst + i, true);
  }
  mSoundManager->playSoundGameJump(mSoundType);
  mCharaArmature->play("Jump");
  mCharaNode->runAction(engine::sequence(
      engine::jumpTo(kJumpInSeconds, {run::kCharaX, kCharaStart.y}, kJumpInHeight, 1),
      engine::call([this] { animendInit2(); })));
}

void SCENEGame::animendInit2() {
  if (auto* weather = mLayerGame->getChildByTag<engine::ParticleSystem>(kTagWeather)) {
    weather->start();
  }
  mSoundManager->loadSoundEnemyRun(false);
  mSoundManager->playBgmGame(CustomUserDefault::getInstance()->mSelectedBgm);
  mSoundManager->playSoundGameChakuchi(mSoundType);
  mCharaArmature->play("Run");
  mJumpRequest = run::kNoRequest;
  mJumpState = run::kOnGround;
  mActionState = run::kRunning;
  mActionRequest = run::kNoRequest;
  scheduleUpdate();
}

void SCENEGame::rebirthChara() {
  auto white = engine::LayerColor::create({255, 255, 255, 255}, 2048, 1152);
  white->setAnchorPoint({0, 0});
  white->setOpacity(0);
  engine::LayerColor* layer = white.get();
  mLayerGame->addChild(std::move(white), kZWhite, "layerWhite");
  auto spark = mParticleFiles.createStopped("data/pic/Particle/rebirth/particle_texture.plist");
  spark->setPosition(kRebirthPosition);
  mLayerGame->addChild(std::move(spark), kZRebirth, "psqRebirth");
  mSoundManager->playSoundRebirth();

  layer->runAction(engine::sequence(
      engine::delay(kRebirthSparkDelay), engine::call([this] {
        if (auto* system = mLayerGame->getChildByName<engine::ParticleSystem>("psqRebirth")) {
          system->start();
        }
      }),
      engine::delay(kWhiteDelay), engine::fadeIn(kWhiteFadeIn),
      engine::call([this] { resetCourseBehindWhiteOut(); }), engine::delay(kWhiteHold),
      engine::fadeOut(kWhiteFadeOut), engine::delay(kRevivalTail),
      engine::call([this] { endRevival(); })));
}

void SCENEGame::resetCourseBehindWhiteOut() {
  for (engine::Layer* segment : mLayerObjectRoot) {
    segment->setPositionY(0);
    deleteFieldObject(*segment);
  }
  // The cat holds the first pose of its attack while the screen is white.
  mCharaArmature->play("Attack");
  mCharaArmature->stop();
  mAfterEdge = false;
  mAfterSet = false;
  mSetStep = run::kNoSet;
  mLevelCount = 0;
  mKeepHeightCount = 0;
  mNoObstacleCount = 0;
  mNoFishCount = 0;
  mCharaNode->setPosition(run::kCharaX, kCharaStart.y);
  mSoundManager->playSoundPeya();
}

void SCENEGame::endRevival() {
  mLayerGame->removeChildByName("layerWhite", true);
  mLayerGame->removeChildByName("psqRebirth", true);
  mSoundManager->playBgmGame(CustomUserDefault::getInstance()->mSelectedBgm);
  mCharaArmature->play("Run");
  mJumpRequest = run::kNoRequest;
  mJumpState = run::kOnGround;
  mActionState = run::kRunning;
  mActionRequest = run::kNoRequest;
  mJumpCount = 0;
}

void SCENEGame::showPause() {
  if (mLayerGame->getChildByTag(kTagResult) != nullptr) {
    return;  // the result screen has its own buttons
  }
  engine::Director::instance().pause();
  mLayoutPause->setVisible(true);
}

void SCENEGame::btnactPause(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended) {
    return;
  }
  showPause();
  mSoundManager->playSoundKettei();
  mSoundManager->playSoundGameAttack(mSoundType, false);
}

void SCENEGame::btnactPauseCancel(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended) {
    return;
  }
  engine::Director::instance().resume();
  mSoundManager->playSoundKettei();
  mLayoutPause->setVisible(false);
}

void SCENEGame::btnactPauseBackMain(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended) {
    return;
  }
  mActionState = run::kHit;  // the run stops advancing
  engine::Director::instance().resume();
  mSoundManager->playSoundKettei();
  pushViewStart();
}

void SCENEGame::pushViewStart() {
  runClosingCurtain(*this, Screen::Game, [this] { animendPushViewStart(); });
}

void SCENEGame::animendPushViewStart() {
  mSoundManager->stopBgm();
  mSoundManager->loadSoundGame(mSoundType, false);
  removeClosingCurtain(*this, Screen::Game);

  engine::ArmatureDataStore& store = engine::ArmatureDataStore::instance();
  if (!mCharaArmatureFile.empty()) {
    store.removeArmatureFile(mCharaArmatureFile);
  }
  store.removeArmatureFile(kEnemyFirstFile);
  store.removeArmatureFile(kEnemyFile);

  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  if (!player.getReviewBonus() && player.mTotalPlay >= kReviewAfterRuns) {
    Common::getInstance()->mReviewPopupPending = true;
  }
  if (auto title = makeScreenScene(Screen::Main)) {
    replaceScreen(std::move(title));
  }
}

}  // namespace pawsprint
