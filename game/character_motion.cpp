// The cat's step in every frame of a run or the tutorial: its vertical motion, its hit boxes
// against every object of the course, and the jump and action requests the gestures left.
#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/core/random.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "game/run_stage.h"
#include "game/run_tables.h"

namespace pawsprint {
namespace {

constexpr double kShakeStepSeconds = 0.05;
constexpr float kLayerGameY = 192;

/// Defeat animations of the two enemy kinds.
const char* defeatAnimation(int kind) {
  return kind == run::kKindEnemy ? "EnemyDamage" : "EnemyDamageLong";
}

}  // namespace

void RunStage::updateCharactor(float dt) {
  // 1. Vertical motion.
  if (mJumpState == run::kJumping) {
    if (mJumpTime == 0) {
      mSoundManager->playSoundGameJump(mSoundType);
    }
    mJumpTime += dt;
    mCharaNode->setPositionY(mJumpBaseY + mJumpSpeed * mJumpTime -
                             0.5f * mJumpGravity * mJumpTime * mJumpTime);
  } else if (mJumpState == run::kFalling) {
    mJumpTime += dt;
    mCharaNode->setPositionY(mJumpBaseY - mFallGravity * mJumpTime * mJumpTime);
  }

  // 2. The cat's boxes where they are now.
  const engine::Node& bodyNode = *mCharaNode->getChildByName(
      mActionState == run::kSliding ? "HanteiCharaSriding" : "HanteiCharaBody");
  const engine::Rect body = hitBoxInLayerGame(bodyNode);
  const engine::Rect attack = hitBoxInLayerGame(*mCharaNode->getChildByName("HanteiCharaAttack"));
  const engine::Rect shield = hitBoxInLayerGame(*mCharaNode->getChildByName("HanteiCharaDeffense"));
  const bool attacking = mActionState == run::kAttacking;
  const bool shielding = mActionState == run::kShielding;

  // 3. Every object of the five segments, the ground included. Several hits count as one.
  bool supported = false;
  bool hit = false;
  auto standOn = [&](const engine::Node* main, const engine::Node* damage) {
    if (damage != nullptr) {
      const engine::Rect face = hitBoxInLayerGame(*damage);
      // A face hurts only if the cat was below its top a step ago.
      if (face.intersectsRect(body) && face.maxY() > mCharaBottomPrev) {
        hit = true;
        return;
      }
    }
    if (main != nullptr) {
      const engine::Rect surface = hitBoxInLayerGame(*main);
      if (surface.intersectsRect(body)) {
        if (mJumpState == run::kJumping || mJumpState == run::kFalling) {
          land(surface.maxY());
        }
        supported = true;
      }
    }
  };
  for (engine::Layer* segment : mLayerObjectRoot) {
    for (const auto& child : segment->getChildren()) {
      const int kind = child->getTag();
      // The ground's boxes lie on its picture, an object's on the object: both are this child.
      engine::Node* main = child->getChildByName("HanteiObj");
      engine::Node* damage = child->getChildByName("HanteiObjDamage");
      switch (kind) {
        case run::kTagGround:
        case run::kKindSpike:
          standOn(main, damage);
          break;
        case run::kKindEnemy:
        case run::kKindTallEnemy:
          if (main == nullptr) {
            break;
          }
          if (attacking) {
            if (hitBoxInLayerGame(*main).intersectsRect(attack)) {
              if (auto* enemy = child->getChildByName<engine::Armature>("PictureFieldObject")) {
                enemy->play(defeatAnimation(kind));
              }
              child->removeChild(main, true);
              mSoundManager->playSoundGameAttackEnemy(mSoundType);
            }
          } else if (hitBoxInLayerGame(*main).intersectsRect(body)) {
            hit = true;
          }
          break;
        case run::kKindLongSpike:
          if (damage != nullptr && hitBoxInLayerGame(*damage).intersectsRect(body)) {
            hit = true;
          }
          break;
        case run::kKindBlock:
        case run::kKindMetalBlock:
        case run::kKindTallBlock:
          if (main == nullptr) {
            break;
          }
          if (shielding) {
            // While shielding a block neither hurts nor carries the cat.
            if (hitBoxInLayerGame(*main).intersectsRect(shield)) {
              child->removeChild(main, true);
              child->getChildByName("PictureFieldObject")->setOpacity(0);
              if (auto* burst =
                      child->getChildByName<engine::ParticleSystem>("ParticleFieldObject")) {
                burst->start();
              }
              mSoundManager->playSoundGameDeffenseBlock(mSoundType);
            }
          } else if (kind == run::kKindTallBlock) {
            hit = hit || hitBoxInLayerGame(*main).intersectsRect(body);
          } else {
            standOn(main, damage);
          }
          break;
        case run::kKindFish:
          if (main != nullptr && hitBoxInLayerGame(*main).intersectsRect(body)) {
            child->removeChild(main, true);
            child->getChildByName("PictureFieldObject")->setVisible(false);
            ++mFishCount;
            if (mDlabFish != nullptr) {
              mDlabFish->setString(std::to_string(mFishCount));
            }
            mSoundManager->playSoundGameFish(mSoundType);
            onFishCollected();
          }
          break;
        default:
          break;
      }
    }
  }

  // 4. Where the body's bottom was, for the next step's face test.
  mCharaBottomPrev = body.minY();

  // 5. A hit ends the step.
  if (hit) {
    mActionState = run::kHit;
    mCharaArmature->play("Damage");
    mSoundManager->playSoundGameAttack(mSoundType, false);
    mSoundManager->playSoundGameDamage(mSoundType);
    mSoundManager->stopBgm();
    onCharaHit();
    return;
  }

  // 6. Running off an edge counts as one jump used.
  if (!supported && mJumpState == run::kOnGround) {
    mJumpCount = 1;
    mJumpState = run::kFalling;
    if (mStage.jumpPoseOffEdge && mActionState == run::kRunning) {
      mCharaArmature->play("Jump");
    }
    mJumpBaseY = mCharaNode->getPositionY();
    mJumpTime = 0;
  }

  // 7. A requested action starts at once, replacing the one running; else the running one ages.
  if (mActionRequest == run::kSliding || mActionRequest == run::kAttacking ||
      mActionRequest == run::kShielding) {
    startAction(mActionRequest);
  } else if (mActionState != run::kRunning) {
    mActionTimer += dt;
    if (mActionTimer >= mActionTime) {
      mSoundManager->playSoundGameAttack(mSoundType, false);
      if (mJumpState == run::kJumping) {
        mCharaArmature->play("Jump");
      } else if (mJumpState == run::kOnGround) {
        mCharaArmature->play("Run");
      }
      mActionState = run::kRunning;
    }
  }

  // 8. A jump request waits up to 0.2 s for a free jump.
  if (mJumpRequest == run::kJumpRequested) {
    mJumpRequestTime += dt;
    if (mJumpCount < mJumpMax) {
      mJumpBaseY = mCharaNode->getPositionY();
      mJumpTime = 0;
      ++mJumpCount;
      onJumpStarted();
      if (mActionState == run::kRunning) {
        mCharaArmature->play("Jump");
      }
      mJumpState = run::kJumping;
      mJumpRequest = run::kNoRequest;
    } else if (mJumpRequestTime > run::kJumpRequestSeconds) {
      mJumpRequest = run::kNoRequest;
    }
  }
}

void RunStage::land(float top) {
  mJumpState = run::kOnGround;
  mJumpCount = 0;
  mCharaNode->setPositionY(top);
  if (mActionState == run::kRunning) {
    mCharaArmature->play("Run");
  }
  mSoundManager->playSoundGameChakuchi(mSoundType);
}

void RunStage::startAction(int action) {
  mActionState = action;
  mActionRequest = run::kNoRequest;
  mActionTimer = 0;
  switch (action) {
    case run::kSliding:
      mCharaArmature->play("Sliding");
      mSoundManager->playSoundGameAttack(mSoundType, false);
      mSoundManager->playSoundGameSliding(mSoundType);
      break;
    case run::kShielding:
      mCharaArmature->play("Diffense");
      mSoundManager->playSoundGameAttack(mSoundType, false);
      mSoundManager->playSoundGameDeffense(mSoundType);
      break;
    default:
      mCharaArmature->play("Attack");
      mSoundManager->playSoundGameAttack(mSoundType, true);
      break;
  }
  onActionStarted(action);
}

void RunStage::shakeDisplay(bool strong) {
  const int range = strong ? 25 : 12;
  const int half = range / 2;
  std::vector<std::unique_ptr<engine::Action>> moves;
  for (int factor = 4; factor >= 1; --factor) {
    const int dx = (half - engine::randomBelow(range)) * factor;
    const int dy = (half - engine::randomBelow(range)) * factor;
    moves.push_back(engine::moveTo(kShakeStepSeconds,
                                   {static_cast<float>(dx), static_cast<float>(dy) + kLayerGameY}));
  }
  moves.push_back(engine::moveTo(kShakeStepSeconds, {0, kLayerGameY}));
  mLayerGame->runAction(engine::sequence(std::move(moves)));
}

}  // namespace pawsprint
