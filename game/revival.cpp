// The revival that a spare life buys after a fatal hit: behind a white-out the course is
// flattened and cleared, and the run goes on 3.2 s after the hit.
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "game/course_generator.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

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
}  // namespace

void SCENEGame::rebirthChara() {
  auto white = engine::LayerColor::create({255, 255, 255, 255}, 2048, 1152);
  white->setAnchorPoint({0, 0});
  white->setOpacity(0);
  engine::LayerColor* layer = white.get();
  mLayerGame->addChild(std::move(white), kZWhite, "layerWhite");
  auto spark = particleFiles().createStopped("data/pic/Particle/rebirth/particle_texture.plist");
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
  run::resetGenerator(mCourse);
  mCharaNode->setPosition(run::kCharaX, run::kSurfaceAboveSegment);
  mSoundManager->playSoundPeya();
}

void SCENEGame::endRevival() {
  if (mLeavingForTitle) {
    return;  // left during the revival: the run must not go on under the closing curtain
  }
  mLayerGame->removeChildByName("layerWhite", true);
  mLayerGame->removeChildByName("psqRebirth", true);
  mSoundManager->playBgmGame(CustomUserDefault::getInstance()->mSelectedBgm);
  mCharaArmature->play("Run");
  mState.mJumpRequest = run::JumpRequest::None;
  mState.mJumpState = run::JumpState::OnGround;
  mState.mActionState = run::ActionState::Running;
  mState.mActionRequest = run::ActionRequest::None;
  mState.mJumpCount = 0;
}

}  // namespace pawsprint
