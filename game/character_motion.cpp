// The cat's step in every frame of a run or the tutorial, in the scene: its hit boxes against
// every object of the course, and the poses and sounds of what the motion's rules
// (game/cat_motion.h) say happened.
#include <optional>

#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/core/random.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "game/cat_motion.h"
#include "game/run_stage.h"
#include "game/run_tables.h"

namespace pawsprint {
namespace {

constexpr double kShakeStepSeconds = 0.05;
// The game layer's resting height: the shake swings around it and must end on it.
constexpr float kLayerGameY = 192;

/// Defeat animations of the two enemy kinds.
const char* defeatAnimation(int kind) {
  return kind == run::kKindEnemy ? "EnemyDamage" : "EnemyDamageLong";
}

}  // namespace

// The order matters: the cat moves first so its boxes are tested at the new height, and support is
// settled before the action and the jump request. A landing in this step thus gives the jumps back
// in time for a waiting request, and an action begun in this step decides whether the jump pose
// plays.
void RunStage::updateCharactor(float dt) {
  if (!mCharaHitBoxes.complete()) {
    return;  // logged when the cat was built: without its boxes it cannot meet the course
  }
  moveVertically(dt);
  const CharaRects chara = charaRects();
  const Contact contact = collideWithCourse(chara);
  // Where the body's bottom was, for the next step's face test.
  mState.mCharaBottomPrev = chara.body.minY();
  // The bottom is stored before this exit, and it is the one measured before any landing moved the
  // node. After a hit no fall begins, no action ages and no jump request is served in this step.
  if (contact.hit) {
    takeHit();  // a hit ends the step
    return;
  }
  // Comes before the jump request because the fall uses up a jump: a cat with a single jump can no
  // longer jump once it has left the edge, and its request waits for a landing.
  if (!contact.supported) {
    runOffEdge();
  }
  advanceAction(dt);
  serveJumpRequest(dt);
}

void RunStage::moveVertically(float dt) {
  const run::VerticalStep step = run::moveVertically(mState, dt);
  if (step.jumpBegins) {
    mSoundManager->playSoundGameJump(mSoundType);
  }
  // Tests whether there is a height, not its value, so a height of 0 still moves the cat. On the
  // ground the node stays where it was last put.
  if (step.height) {
    mCharaNode->setPositionY(*step.height);
  }
}

// Sliding swaps only the body box. The attack and shield boxes are returned in every state, and
// collideWith decides by the action whether they count. The boxes are used without a null test,
// which relies on the complete() check in updateCharactor.
RunStage::CharaRects RunStage::charaRects() const {
  const CharaHitBoxes& boxes = mCharaHitBoxes;
  const engine::Node* body =
      mState.mActionState == run::ActionState::Sliding ? boxes.sliding : boxes.body;
  return {hitBoxInLayerGame(*body), hitBoxInLayerGame(*boxes.attack),
          hitBoxInLayerGame(*boxes.shield)};
}

RunStage::Contact RunStage::collideWithCourse(const CharaRects& chara) {
  // Every object of the five segments, the ground included. Several hits count as one.
  Contact contact;
  for (engine::Layer* segment : mLayerObjectRoot) {
    // The list is walked by reference, so what collideWith calls must not add or remove children
    // of the segment itself. The handlers remove only boxes one level down. The walk goes on after
    // a hit, so a fish touched in the same step still counts.
    for (const auto& child : segment->getChildren()) {
      collideWith(*child, chara, contact);
    }
  }
  return contact;
}

// Decides by the object's tag and the cat's action what a touch means. Enemies, blocks and fish
// lose their main box once beaten, broken or collected, so the lookup gives null in later steps
// and the same object cannot count twice.
void RunStage::collideWith(engine::Node& object, const CharaRects& chara, Contact& contact) {
  const int kind = object.getTag();
  // The ground's boxes lie on its picture, an object's on the object: both are this child.
  engine::Node* main = object.getChildByName("HanteiObj");
  engine::Node* damage = object.getChildByName("HanteiObjDamage");
  // A missing box touches nothing; this is what makes used-up objects harmless.
  const auto touches = [this](const engine::Node* box, const engine::Rect& rect) {
    return box != nullptr && hitBoxInLayerGame(*box).intersectsRect(rect);
  };
  switch (kind) {
    case run::kTagGround:
    case run::kKindSpike:
      standOn(main, damage, chara.body, contact);
      break;
    case run::kKindEnemy:
    case run::kKindTallEnemy:
      // While attacking, the cat's body is not tested against enemies at all: one outside the
      // attack box neither hurts nor is beaten. In the other actions, sliding and shielding
      // included, a body touch is a hit.
      if (mState.mActionState != run::ActionState::Attacking) {
        contact.hit = contact.hit || touches(main, chara.body);
      } else if (touches(main, chara.attack)) {
        if (auto* enemy = object.getChildByName<engine::Armature>("PictureFieldObject")) {
          enemy->play(defeatAnimation(kind));
        }
        // Only the box goes; the enemy's node stays so that its defeat animation can play. main
        // must not be used after this.
        object.removeChild(main, true);
        mSoundManager->playSoundGameAttackEnemy(mSoundType);
      }
      break;
    case run::kKindLongSpike:
      // Only the damage box is tested, so this kind never carries the cat.
      contact.hit = contact.hit || touches(damage, chara.body);
      break;
    case run::kKindBlock:
    case run::kKindMetalBlock:
    case run::kKindTallBlock:
      if (mState.mActionState == run::ActionState::Shielding) {
        // While shielding a block neither hurts nor carries the cat.
        if (touches(main, chara.shield)) {
          breakBlock(object, *main);
        }
      } else if (kind == run::kKindTallBlock) {
        // A tall block has no top to stand on: without the shield, touching it anywhere is a hit.
        contact.hit = contact.hit || touches(main, chara.body);
      } else {
        standOn(main, damage, chara.body, contact);
      }
      break;
    case run::kKindFish:
      if (touches(main, chara.body)) {
        collectFish(object, *main);
      }
      break;
    default:
      break;
  }
}

// Tests the harmful face before the carrying surface, so a cat that runs into a face is not landed
// on top in the same step.
void RunStage::standOn(const engine::Node* main, const engine::Node* damage,
                       const engine::Rect& body, Contact& contact) {
  if (damage != nullptr) {
    const engine::Rect face = hitBoxInLayerGame(*damage);
    // A face hurts only if the cat was below its top a step ago.
    if (face.intersectsRect(body) && face.maxY() > mState.mCharaBottomPrev) {
      contact.hit = true;
      return;
    }
  }
  if (main != nullptr) {
    const engine::Rect surface = hitBoxInLayerGame(*main);
    if (surface.intersectsRect(body)) {
      // Gives a height only for a cat in the air. One already standing, or landed by another
      // surface earlier in this step, is just marked as supported, so the landing sound does not
      // repeat.
      if (const std::optional<float> height = run::land(mState, surface.maxY())) {
        land(*height);
      }
      contact.supported = true;
    }
  }
}

// The block stays in its segment with its picture made transparent, because the burst is a child
// of the block and still has to play.
void RunStage::breakBlock(engine::Node& block, engine::Node& box) {
  block.removeChild(&box, true);
  if (engine::Node* picture = block.getChildByName("PictureFieldObject")) {
    picture->setOpacity(0);
  }
  if (auto* burst = block.getChildByName<engine::ParticleSystem>("ParticleFieldObject")) {
    burst->start();
  }
  mSoundManager->playSoundGameDeffenseBlock(mSoundType);
}

void RunStage::collectFish(engine::Node& fish, engine::Node& box) {
  fish.removeChild(&box, true);
  if (engine::Node* picture = fish.getChildByName("PictureFieldObject")) {
    picture->setVisible(false);
  }
  ++mState.mFishCount;
  if (mDlabFish != nullptr) {
    // showResult reads the fish back from this label, not from mFishCount, so the two must change
    // together.
    mDlabFish->setString(std::to_string(mState.mFishCount));
  }
  mSoundManager->playSoundGameFish(mSoundType);
  onFishCollected();
}

// onCharaHit comes last because it leads on to the revival or the result, which must find the hit
// state already set.
void RunStage::takeHit() {
  run::takeHit(mState);
  mCharaArmature->play("Damage");
  mSoundManager->playSoundGameAttack(mSoundType, false);
  mSoundManager->playSoundGameDamage(mSoundType);
  mSoundManager->stopBgm();
  onCharaHit();
}

void RunStage::runOffEdge() {
  // The rule is called first in the condition on purpose: it changes the state, so the fall begins
  // even when no pose is to play. Behind the other tests it would be skipped with them.
  if (run::runOffEdge(mState, mCharaNode->getPositionY()) && mStage.jumpPoseOffEdge &&
      mState.mActionState == run::ActionState::Running) {
    mCharaArmature->play("Jump");
  }
}

void RunStage::advanceAction(float dt) {
  switch (run::advanceAction(mState, dt)) {
    case run::ActionChange::Started:
      startAction(mState.mActionState);
      break;
    case run::ActionChange::Ended:
      // True is passed to this call only where startAction begins an attack; the other starts, the
      // end of an action and a hit pass false.
      mSoundManager->playSoundGameAttack(mSoundType, false);
      // In any other jump state the action's last pose stays until land plays the run.
      if (mState.mJumpState == run::JumpState::Jumping) {
        mCharaArmature->play("Jump");
      } else if (mState.mJumpState == run::JumpState::OnGround) {
        mCharaArmature->play("Run");
      }
      break;
    case run::ActionChange::None:
      break;
  }
}

// A jump during an action keeps the action's pose; advanceAction switches to the jump pose when
// the action ends. The sound is not played here but by moveVertically on the jump's first step, in
// the next frame.
void RunStage::serveJumpRequest(float dt) {
  if (run::serveJumpRequest(mState, dt, mCharaNode->getPositionY())) {
    onJumpStarted();
    if (mState.mActionState == run::ActionState::Running) {
      mCharaArmature->play("Jump");
    }
  }
}

void RunStage::land(float height) {
  mCharaNode->setPositionY(height);
  // A landing during an action leaves its pose alone; the run pose follows when the action ends.
  if (mState.mActionState == run::ActionState::Running) {
    mCharaArmature->play("Run");
  }
  mSoundManager->playSoundGameChakuchi(mSoundType);
}

void RunStage::startAction(run::ActionState action) {
  switch (action) {
    case run::ActionState::Sliding:
      mCharaArmature->play("Sliding");
      mSoundManager->playSoundGameAttack(mSoundType, false);
      mSoundManager->playSoundGameSliding(mSoundType);
      break;
    case run::ActionState::Shielding:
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

// A strong shake has range 25 and half 12, so a draw of 0 to 24 gives 12 to -12, times 4 at first
// (up to 48 away) and times 1 at the end. The draws do not come from mCourseRandom, so a shake
// leaves the course's sequence alone.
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
  // The moves go to absolute positions, so this last one brings the layer back exactly, whatever
  // was drawn.
  moves.push_back(engine::moveTo(kShakeStepSeconds, {0, kLayerGameY}));
  mLayerGame->runAction(engine::sequence(std::move(moves)));
}

}  // namespace pawsprint
