// The opening of a run: three enemy cats race across the screen, then the cat jumps in and the
// run starts. It takes 3.4 s from the moment the opening curtain has gone.
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/core/random.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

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
}  // namespace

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
      engine::jumpTo(kJumpInSeconds, {run::kCharaX, run::kSurfaceAboveSegment}, kJumpInHeight, 1),
      engine::call([this] { animendInit2(); })));
}

void SCENEGame::animendInit2() {
  if (mLeavingForTitle) {
    return;  // left during the opening: the run must not start under the closing curtain
  }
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

}  // namespace pawsprint
