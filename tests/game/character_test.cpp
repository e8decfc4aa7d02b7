// The cat on its ride: skill powers into run parameters, the box and its hit boxes, the effects
// that only the character-effect option shows, and where each ride puts the armature.
#include <gtest/gtest.h>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "tests/game/run_fixture.h"

namespace {

using CharacterTest = testing_support::RunScreenTest;

// One row: the cat and ride to build with, then the four values expected from their skill powers.
// The numbers in brackets in a row's name are those powers; for (3, 3, 6, 2) they give 3 + 1 = 4
// jumps, 1.2 s of action, fish rate 8 and 2 + 1 = 3 lives.
struct PowerCase {
  const char* name;
  int cat;
  int ride;
  int jumpMax;
  float actionTime;
  float fishRate;
  int lives;
};

TEST_F(CharacterTest, SkillPowersBecomeTheRunParameters) {
  const std::vector<PowerCase> cases = {
      {"white cat, no ride (0, 0, 0, 0)", 0, 0, 1, 0.5f, 1.0f, 1},
      {"mike cat on the broom (3, 3, 6, 2)", 8, 5, 4, 1.2f, 8.0f, 3},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    pawsprint::SCENEGame& run = build({.cat = c.cat, .ride = c.ride});
    EXPECT_EQ(run.state().mJumpMax, c.jumpMax);
    EXPECT_FLOAT_EQ(run.state().mActionTime, c.actionTime);
    EXPECT_FLOAT_EQ(run.mFishBonusRate, c.fishRate);
    EXPECT_EQ(run.totals().mLifeMax, c.lives);
    EXPECT_EQ(run.totals().mLife, c.lives);
    // These four are compared with fixed numbers, not with the row, because no power may change
    // them. Timings in the motion tests rest on them: 2 * 2100 / 8500 gives the 0.494 s jump.
    EXPECT_EQ(run.state().mJumpSpeed, 2100);
    EXPECT_EQ(run.state().mJumpGravity, 8500);
    EXPECT_EQ(run.state().mFallGravity, 5000);
    EXPECT_EQ(run.state().mSpeedStart, 820);
  }
}

// All calls go to the same run, so each one has to replace what the call before it set. Fish power
// 5 straight after 4, for example, must bring the rate from 4.0 back to 1.0.
TEST_F(CharacterTest, EachPowerStepAsATable) {
  pawsprint::SCENEGame& run = build();
  const std::vector<std::pair<int, float>> actionTimes = {
      {0, 0.5f}, {1, 0.7f}, {2, 0.9f}, {3, 1.2f}};
  for (const auto& [power, seconds] : actionTimes) {
    // The first two powers move together here, so this loop does not tell which of them gives the
    // jumps and which the action time.
    run.setCharactorSkillPower({power, power, 0, 0});
    EXPECT_EQ(run.state().mJumpMax, power + 1);
    EXPECT_FLOAT_EQ(run.state().mActionTime, seconds);
  }
  // The rate does not simply rise with the power: 2 and 3 share 2.2, and 5 and 7 give the plain
  // 1.0. It has to stay a lookup by exact value.
  const std::vector<std::pair<int, float>> fishRates = {{0, 1.0f}, {1, 1.3f}, {2, 2.2f}, {3, 2.2f},
                                                        {4, 4.0f}, {5, 1.0f}, {6, 8.0f}, {7, 1.0f}};
  for (const auto& [power, rate] : fishRates) {
    run.setCharactorSkillPower({0, 0, power, 0});
    EXPECT_FLOAT_EQ(run.mFishBonusRate, rate) << "power " << power;
  }
  for (const int power : {0, 1, 2}) {
    run.setCharactorSkillPower({0, 0, 0, power});
    EXPECT_EQ(run.totals().mLifeMax, power + 1);
  }
}

TEST_F(CharacterTest, TheBoxCarriesFourHitBoxesAndTheArmature) {
  pawsprint::SCENEGame& run = build();
  engine::LayerColor& box = *run.mCharaNode;
  EXPECT_EQ(box.getContentSize(), (engine::Size{230, 230}));
  EXPECT_EQ(box.getFillColor().a, 0);
  EXPECT_EQ(box.getTag(), 21);
  EXPECT_EQ(box.getLocalZOrder(), 13);
  EXPECT_EQ(box.getParent(), run.mLayerGame);
  // Rectangles in the box's own coordinates. The body's right edge, 70 + 90 = 160, is the front
  // the motion tests measure from; attack (295) and shield (270) reach past it, and the slide
  // halves the height to 90.
  const std::vector<std::pair<const char*, engine::Rect>> boxes = {
      {"HanteiCharaBody", {70, 0, 90, 180}},
      {"HanteiCharaAttack", {70, 0, 225, 230}},
      {"HanteiCharaDeffense", {70, 0, 200, 230}},
      {"HanteiCharaSriding", {70, 0, 90, 90}},
  };
  // A known position makes the converted boxes predictable: the body must come out at x 320 + 70 =
  // 390. The expected y is plainly 175 because every rectangle starts at y 0.
  box.setPosition(320, 175);
  for (const auto& [name, rect] : boxes) {
    const auto* hit = box.getChildByName<engine::LayerColor>(name);
    ASSERT_NE(hit, nullptr) << name;
    EXPECT_EQ(hit->getLocalZOrder(), 14);
    EXPECT_EQ(hit->getFillColor().a, 0);
    EXPECT_EQ(run.hitBoxInLayerGame(*hit),
              (engine::Rect{320 + rect.minX(), 175, rect.size.width, rect.size.height}))
        << name;
  }
  ASSERT_NE(run.mCharaArmature, nullptr);
  EXPECT_EQ(run.mCharaArmature->getParent(), &box);
  EXPECT_EQ(run.mCharaArmature->getArmatureName(), "ANIMCharaNoRide");
  EXPECT_EQ(run.mCharaArmature->getCurrentAnimationName(), "Jump");
  EXPECT_EQ(run.mCharaArmatureFile, "data/pic/Charactor/white/ANIMCharaNoRide.ExportJson");
  EXPECT_TRUE(engine::ArmatureDataStore::instance().isRegistered(run.mCharaArmatureFile));
}

TEST_F(CharacterTest, EachRidePlacesTheArmatureInTheBox) {
  // Indexed by ride. 115 is the middle of the 230 wide box, and the anchor checked below puts the
  // armature's bottom centre on that point.
  const std::vector<engine::Vec2> places = {{115, -15}, {115, -15}, {115, -15},
                                            {115, -15}, {115, 15},  {85, 0}};
  for (int ride = 0; ride < 6; ++ride) {
    SCOPED_TRACE(testing::Message() << "ride " << ride);
    pawsprint::SCENEGame& run = build({.cat = 3, .ride = ride});
    EXPECT_EQ(run.mCharaArmature->getPosition(), places[static_cast<std::size_t>(ride)]);
    EXPECT_EQ(run.mCharaArmature->getAnchorPoint(), (engine::Vec2{0.5f, 0}));
    EXPECT_FALSE(run.mCharaArmature->getBones().empty());
  }
}

struct EffectCase {
  const char* name;
  bool option;
  int cat;
  int ride;
  bool light1;
  bool light2;
};

TEST_F(CharacterTest, EffectsOnlyWithTheCharacterEffectOption) {
  // The lights need the option and three lives together, while the sliding and fish particles need
  // only the option. No row has two lives, so the table does not settle what that count shows.
  const std::vector<EffectCase> cases = {
      {"option off, three lives", false, 8, 5, false, false},
      {"option on, three lives", true, 8, 5, true, true},
      {"option on, one life", true, 0, 0, false, false},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    pawsprint::SCENEGame& run = build({.charaEffect = c.option, .cat = c.cat, .ride = c.ride});
    const engine::Node& box = *run.mCharaNode;
    EXPECT_EQ(box.getChildByTag(9) != nullptr, c.light1);
    EXPECT_EQ(box.getChildByTag(10) != nullptr, c.light2);
    EXPECT_EQ(run.mParticleSliding != nullptr, c.option);
    EXPECT_EQ(run.mParticleFishGet != nullptr, c.option);
    // Without the option both pointers are null, so they are read only here. The particles are
    // created stopped; a slide on the ground starts the dust later.
    if (c.option) {
      EXPECT_EQ(run.mParticleSliding->getPosition(), (engine::Vec2{30, 0}));
      EXPECT_EQ(run.mParticleFishGet->getPosition(), (engine::Vec2{160, 100}));
      EXPECT_FALSE(run.mParticleSliding->isActive());
      EXPECT_FALSE(run.mParticleFishGet->isActive());
    }
    if (c.light1) {
      EXPECT_EQ(box.getChildByTag(9)->getPosition(), (engine::Vec2{130, 130}));
    }
    EXPECT_EQ(run.totals().mLifeMax, c.cat == 8 ? 3 : 1);
  }
}

}  // namespace
