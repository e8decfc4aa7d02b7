// The cat on its ride: its box with the effects the options allow, the run parameters its skill
// powers give, and what its jumps, actions, fish and hits count for in a run.
#include <algorithm>

#include "core/custom_user_default.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

// The lights, dust and sparkle share this drawing order within the cat's box; their tags tell them
// apart.
constexpr int kZEffect = 12;
constexpr engine::Vec2 kLifeLightPosition{130, 130};
constexpr engine::Vec2 kSlideDustPosition{30, 0};
constexpr engine::Vec2 kFishSparklePosition{160, 100};

// An index outside the table gives the first entry, not the nearest one: with three entries, index
// 3 and index -1 both give entry 0.
template <std::size_t N, typename T>
T entryOrFirst(const std::array<T, N>& table, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)]
                                                           : table[0];
}

}  // namespace

// Turns the four powers into run parameters: extra jumps, action time, fish bonus and extra lives,
// in that order. It sets only limits and start values. resetGame copies mSpeedStart and mLifeMax
// into the running speed and lives, so it has to come after this.
void SCENEGame::setCharactorSkillPower(const Common::SkillPowers& powers) {
  mState.mJumpSpeed = run::jumpSpeed(mGameDifficulty);
  mState.mJumpGravity = run::kJumpGravity;
  mState.mFallGravity = run::kFallGravity;
  // The added one is the basic jump: power 0 or below gives one jump, power 1 gives two if the cap
  // allows.
  mState.mJumpMax = std::clamp(powers[0], 0, run::kMaxExtraJumps) + 1;
  // Powers beyond the table (no cat and ride reach them) take the longest action.
  mState.mActionTime = run::kActionTimeByPower[static_cast<std::size_t>(
      std::clamp(powers[1], 0, static_cast<int>(run::kActionTimeByPower.size()) - 1))];
  mState.mSpeedStart = run::kSpeedStart;
  // Unlike the action time above, a power outside this table drops to the first bonus instead of
  // the last.
  mFishBonusRate = entryOrFirst(run::kFishBonusByPower, powers[2]);
  mTotals.mLifeMax = std::clamp(powers[3], 0, run::kMaxExtraLives) + 1;
}

// Works out the powers first, because the number of lights depends on them, then fills the box
// while it is still detached and hands box and armature over together at the end.
void SCENEGame::initCharactor() {
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  const Common& common = *Common::getInstance();
  const int cat = player.mSelectedCat;
  // The ride indexes the placement table below, so it is limited to that table's size here; the
  // cat's number goes on as it was saved.
  const int ride = std::clamp(player.mSelectedRide, 0,
                              static_cast<int>(run::kArmaturePlacementByRide.size()) - 1);
  Common::SkillPowers powers{};
  Common::getSkillParameter(powers, cat, ride);
  setCharactorSkillPower(powers);

  auto box = createCharaBox();

  // Each extra life shows as a light around the cat.
  if (mFlagCharaEffect && powers[3] >= 1) {
    auto light =
        particleFiles().createStopped("data/pic/Particle/runLight01/particle_texture.plist");
    light->setPosition(kLifeLightPosition);
    box->addChild(std::move(light), kZEffect, kTagLifeLight1);
    // With two extra lives a run starts at three: onCharaHit puts this light out at two lives left
    // and the first light at one.
    if (powers[3] == 2) {
      auto second =
          particleFiles().createStopped("data/pic/Particle/runLight02/particle_texture.plist");
      second->setPosition(kLifeLightPosition);
      box->addChild(std::move(second), kZEffect, kTagLifeLight2);
    }
  }

  mCharaArmatureFile = common.getCharaArmatureFile(cat, ride);
  engine::ArmatureDataStore::instance().addArmatureFile(mCharaArmatureFile);
  auto armature = engine::Armature::create(common.getStrRidePath(ride));
  // Anchored at the middle of the bottom edge, so the ride's placement moves that point and not a
  // corner.
  armature->setAnchorPoint({0.5f, 0});
  const run::ArmaturePlacement place =
      run::kArmaturePlacementByRide[static_cast<std::size_t>(ride)];
  armature->setPosition(place.x, place.y);

  // Cleared first, so that with the effects off both stay null, which onActionStarted and
  // onFishCollected test for.
  mParticleSliding = nullptr;
  mParticleFishGet = nullptr;
  if (mFlagCharaEffect) {
    auto dust = particleFiles().createStopped("data/pic/Particle/RunSmoke2/particle_texture.plist");
    dust->setPosition(kSlideDustPosition);
    // The plain pointer is taken before the move hands the system to the box; it is good only as
    // long as the box keeps that child.
    mParticleSliding = dust.get();
    box->addChild(std::move(dust), kZEffect, kTagCharaParticle);
    auto sparkle =
        particleFiles().createStopped("data/pic/Particle/fishGet2/particle_texture.plist");
    sparkle->setPosition(kFishSparklePosition);
    mParticleFishGet = sparkle.get();
    box->addChild(std::move(sparkle), kZEffect, kTagCharaParticle);
  }

  armature->play("Jump");
  addChara(std::move(box), std::move(armature));
}

// Counts jumps begun on the ground and in the air alike; running off an edge does not come through
// here.
void SCENEGame::onJumpStarted() {
  ++mTotals.mJumpTotal;
}

void SCENEGame::onActionStarted(run::ActionState action) {
  switch (action) {
    case run::ActionState::Sliding:
      // A slide begun in the air raises no dust but still counts in the total.
      if (mState.mJumpState == run::JumpState::OnGround && mParticleSliding != nullptr) {
        mParticleSliding->start();
      }
      ++mTotals.mSlidingTotal;
      break;
    case run::ActionState::Shielding:
      ++mTotals.mDeffenseTotal;
      break;
    default:
      ++mTotals.mAttackTotal;
      break;
  }
}

void SCENEGame::onFishCollected() {
  if (mParticleFishGet != nullptr) {
    mParticleFishGet->start();
  }
}

// The life goes first, so the light is chosen by the lives left. From three lives, the hits leave
// 2 (second light out), 1 (first light out) and 0, which ends the run.
void SCENEGame::onCharaHit() {
  --mTotals.mLife;
  const int lightOut = mTotals.mLife == 2   ? kTagLifeLight2
                       : mTotals.mLife == 1 ? kTagLifeLight1
                                            : 0;
  // Finds nothing when the effects are off, since initCharactor then made no lights.
  if (auto* light = mCharaNode->getChildByTag<engine::ParticleSystem>(lightOut)) {
    light->stop();
  }
  shakeDisplay(true);
  if (mTotals.mLife < 1) {
    showResult();
  } else {
    rebirthChara();
  }
}

}  // namespace pawsprint
