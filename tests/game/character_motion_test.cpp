// The cat's motion and collisions as small fixture courses: each case builds the course in front
// of a running cat, plays it with the player's touches and looks at what happened.
#include <gtest/gtest.h>

#include <functional>

#include "engine/armature/armature.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "engine/ui/digit_label.h"
#include "game/run_tables.h"
#include "tests/game/run_play_fixture.h"

namespace {

namespace run = pawsprint::run;

enum class Gesture { None, Up, Down, Right, Left };

struct CourseCase {
  const char* name;
  int difficulty;
  int kind;       // object on the segment ahead (0: none, the segment's own face)
  float objectX;  // in the segment
  float objectY;
  int height;     // of the segment ahead
  float ahead;    // the segment's front face this far in front of the cat's body
  float flickAt;  // the gesture when the obstacle's front is this far ahead
  Gesture gesture;
  bool hurt;
  float standsAt;  // the cat's height afterwards when not hurt (-1: not checked)
};

class CharacterMotionTest : public testing_support::RunPlayTest {
 protected:
  void flick(Gesture gesture) {
    static const std::map<Gesture, engine::Vec2> moves = {{Gesture::Up, {0, 150}},
                                                          {Gesture::Down, {0, -150}},
                                                          {Gesture::Right, {150, 0}},
                                                          {Gesture::Left, {-150, 0}}};
    flickBy(moves.at(gesture), 1);
    touchUp({1024, 700}, 1);
  }
};

TEST_F(CharacterMotionTest, FixtureCourses) {
  const std::vector<CourseCase> cases = {
      {"running into the face of a higher segment hurts", 0, 0, 0, 0, 180, 300, 0, Gesture::None,
       true, -1},
      {"a jump in time lands on the higher segment", 0, 0, 0, 0, 180, 300, 164, Gesture::Up, false,
       355},
      {"a jump too early comes down before the face", 0, 0, 0, 0, 180, 1100, 1000, Gesture::Up,
       true, -1},
      {"running into a block's face hurts", 0, 9, 245, 150, 0, 100, 0, Gesture::None, true, -1},
      {"landing on a block from above does not", 0, 9, 245, 150, 0, 100, 164, Gesture::Up, false,
       355},
      {"an enemy hurts a running cat", 1, 2, 245, 150, 0, 100, 0, Gesture::None, true, -1},
      {"attacking through an enemy does not hurt", 1, 2, 245, 150, 0, 100, 60, Gesture::Right,
       false, 175},
      {"a tall enemy is beaten the same way", 1, 3, 245, 150, 0, 100, 60, Gesture::Right, false,
       175},
      {"the shield breaks a block", 2, 7, 245, 150, 0, 100, 40, Gesture::Left, false, 175},
      {"the shield breaks a tall block", 2, 6, 245, 150, 0, 100, 40, Gesture::Left, false, 175},
      {"a tall block hurts", 2, 6, 245, 150, 0, 100, 0, Gesture::None, true, -1},
      {"a long spike hurts a running cat", 0, 5, 245, 300, 0, 100, 0, Gesture::None, true, -1},
      {"a slide passes under a long spike", 0, 5, 245, 300, 0, 100, 40, Gesture::Down, false, 175},
      {"a spike hurts", 0, 4, 245, 150, 0, 100, 0, Gesture::None, true, -1},
      {"a jump clears a spike", 0, 4, 245, 150, 0, 300, 195, Gesture::Up, false, -1},
  };
  for (const CourseCase& c : cases) {
    SCOPED_TRACE(c.name);
    pawsprint::SCENEGame& game = startRun({.difficulty = c.difficulty});
    quietCourse();
    engine::Node& segment = segmentAhead(2, c.ahead, c.height);
    engine::Node* object =
        c.kind != 0 ? game.addFieldObject(c.kind, segment, {c.objectX, c.objectY}) : nullptr;
    // The front of what the cat meets: the object's box, or the segment's face.
    auto frontAhead = [&] {
      const engine::Node* box = object != nullptr
                                    ? (object->getChildByName("HanteiObj") != nullptr
                                           ? object->getChildByName("HanteiObj")
                                           : object->getChildByName("HanteiObjDamage"))
                                    : segment.getChildByTag(1)->getChildByName("HanteiObjDamage");
      return box != nullptr ? game.hitBoxInLayerGame(*box).minX() - (run::kCharaX + 160) : -1e9f;
    };
    const int lives = game.mLife;
    auto hurt = [&] { return game.mLife < lives; };
    if (c.gesture != Gesture::None) {
      ASSERT_GE(runUntil([&] { return frontAhead() <= c.flickAt; }, 3), 0);
      flick(c.gesture);
      frames(2);
      // Where the cat comes to stand first, before it may run off what it landed on.
      runUntil([&] { return hurt() || game.mJumpState == run::kOnGround; }, 1.0);
      if (!c.hurt && c.standsAt >= 0) {
        EXPECT_EQ(game.mCharaNode->getPositionY(), c.standsAt);
      }
    }
    runUntil([&] { return hurt() || frontAhead() < -400; }, 2.0);
    EXPECT_EQ(hurt(), c.hurt);
  }
}

TEST_F(CharacterMotionTest, AFaceHurtsOnlyACatWhoseBottomWasBelowItsTop) {
  // A segment one level up: its face reaches 305, its surface 355. The cat is falling into it.
  const std::vector<std::tuple<float, bool, float>> cases = {
      {320, false, 355},  // bottom between face top and surface: lifted onto the surface
      {300, true, -1},    // bottom below the face's top: hurt
  };
  for (const auto& [height, hurt, standsAt] : cases) {
    SCOPED_TRACE(testing::Message() << "falling from " << height);
    pawsprint::SCENEGame& game = startRun();
    quietCourse();
    segmentAhead(2, -5, 180);
    // A cat in mid-fall, as after running off an edge.
    game.mCharaNode->setPositionY(height);
    game.mCharaBottomPrev = height;
    game.mJumpBaseY = height;
    game.mJumpTime = 0;
    game.mJumpState = run::kFalling;
    frames(1);
    EXPECT_EQ(game.mActionState == run::kHit, hurt);
    if (!hurt) {
      EXPECT_EQ(game.mJumpState, run::kOnGround);
      EXPECT_EQ(game.mCharaNode->getPositionY(), standsAt);
    }
  }
}

TEST_F(CharacterMotionTest, BeatenBrokenAndCollectedObjectsNeverMeetTheCatAgain) {
  pawsprint::SCENEGame& game = startRun({.difficulty = 2});
  quietCourse();
  engine::Node& segment = segmentAhead(2, 50);
  engine::Node* enemy = game.addFieldObject(2, segment, {0, 150});
  engine::Node* block = game.addFieldObject(7, segment, {245, 150});
  for (const float x : {500.0f, 577.0f, 654.0f}) {
    game.addFieldObject(8, segment, {x, 160});
  }
  flick(Gesture::Right);
  frames(12);
  EXPECT_EQ(enemy->getChildByName("HanteiObj"), nullptr);
  EXPECT_EQ(
      enemy->getChildByName<engine::Armature>("PictureFieldObject")->getCurrentAnimationName(),
      "EnemyDamage");
  EXPECT_EQ(game.mAttackTotal, 1);
  flick(Gesture::Left);
  ASSERT_GE(runUntil([&] { return block->getChildByName("HanteiObj") == nullptr; }, 0.5), 0);
  EXPECT_EQ(block->getChildByName("PictureFieldObject")->getOpacity(), 0);
  EXPECT_TRUE(block->getChildByName<engine::ParticleSystem>("ParticleFieldObject")->isActive());
  EXPECT_EQ(game.mDeffenseTotal, 1);
  frames(60);
  EXPECT_EQ(game.mFishCount, 3);
  EXPECT_EQ(game.mDlabFish->getString(), "3");
  EXPECT_EQ(callsContaining("playEffect data/sound/Game/SeFish"), 3);
  for (const auto& child : segment.getChildren()) {
    if (child->getTag() == 8) {
      EXPECT_FALSE(child->getChildByName("PictureFieldObject")->isVisible());
    }
  }
  EXPECT_EQ(game.mLife, 1);
  EXPECT_EQ(game.mActionState, run::kRunning);
}

TEST_F(CharacterMotionTest, AJumpRequestWaitsAFifthOfASecondForALanding) {
  // A jump lands 0.494 s after it starts: a second flick 0.15 s before counts, 0.25 s does not.
  const std::vector<std::pair<int, int>> cases = {{21, 2}, {15, 1}};
  for (const auto& [frame, jumps] : cases) {
    SCOPED_TRACE(testing::Message() << "second flick in frame " << frame);
    pawsprint::SCENEGame& game = startRun();
    quietCourse();
    game.mSpeed = 0;
    flick(Gesture::Up);
    frames(frame);
    flick(Gesture::Up);
    frames(40 - frame);
    EXPECT_EQ(game.mJumpTotal, jumps);
  }
}

TEST_F(CharacterMotionTest, RunningOffAnEdgeUsesOneJump) {
  // The white cat has one jump; the mike cat on the broom has four.
  const std::vector<std::tuple<int, int, int>> cases = {{0, 0, 0}, {8, 5, 1}};
  for (const auto& [cat, ride, jumps] : cases) {
    SCOPED_TRACE(testing::Message() << "cat " << cat);
    pawsprint::SCENEGame& game = startRun({.cat = cat, .ride = ride});
    quietCourse();
    game.mSpeed = 0;
    for (engine::Layer* segment : game.mLayerObjectRoot) {
      segment->setPositionX(segment->getPositionX() + 5000);  // nothing under the cat
    }
    frames(2);
    EXPECT_EQ(game.mJumpState, run::kFalling);
    EXPECT_EQ(game.mJumpCount, 1);
    flick(Gesture::Up);
    frames(1);
    EXPECT_EQ(game.mJumpTotal, jumps);
  }
}

TEST_F(CharacterMotionTest, ShieldingOnABlockLetsTheCatFall) {
  pawsprint::SCENEGame& game = startRun({.difficulty = 2});
  quietCourse();
  game.mSpeed = 0;
  engine::Node& segment = segmentAhead(1, -200);
  game.addFieldObject(9, segment, {100, 150});  // a metal block under the cat's body
  game.mCharaNode->setPositionY(355);
  frames(2);
  ASSERT_EQ(game.mJumpState, run::kOnGround);
  flick(Gesture::Left);
  frames(2);  // the flick's frame still stands on the block; the next one shields
  EXPECT_EQ(game.mJumpState, run::kFalling);
  runUntil([&] { return game.mJumpState == run::kOnGround; }, 1);
  EXPECT_EQ(game.mCharaNode->getPositionY(), 175);
  EXPECT_EQ(game.mLife, 1);
}

TEST_F(CharacterMotionTest, ASlideInTheAirStartsNoDust) {
  pawsprint::SCENEGame& game = startRun({.charaEffect = true});
  quietCourse();
  game.mSpeed = 0;
  flick(Gesture::Up);
  frames(5);
  flick(Gesture::Down);
  frames(1);
  EXPECT_EQ(game.mActionState, run::kSliding);
  EXPECT_FALSE(game.mParticleSliding->isActive());
  runUntil([&] { return game.mActionState == run::kRunning && game.mJumpState == 1; }, 2);
  flick(Gesture::Down);
  frames(1);
  EXPECT_TRUE(game.mParticleSliding->isActive());
  EXPECT_EQ(game.mSlidingTotal, 2);
  EXPECT_EQ(game.mCharaArmature->getCurrentAnimationName(), "Sliding");
  frames(31);  // 0.5 s later the slide ends on the ground
  EXPECT_EQ(game.mActionState, run::kRunning);
  EXPECT_EQ(game.mCharaArmature->getCurrentAnimationName(), "Run");
}

}  // namespace
