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
    const int lives = game.totals().mLife;
    auto hurt = [&] { return game.totals().mLife < lives; };
    if (c.gesture != Gesture::None) {
      ASSERT_GE(runUntil([&] { return frontAhead() <= c.flickAt; }, 3), 0);
      flick(c.gesture);
      frames(2);
      // Where the cat comes to stand first, before it may run off what it landed on.
      runUntil([&] { return hurt() || game.state().mJumpState == run::JumpState::OnGround; }, 1.0);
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
    game.stateForTesting().mCharaBottomPrev = height;
    game.stateForTesting().mJumpBaseY = height;
    game.stateForTesting().mJumpTime = 0;
    game.stateForTesting().mJumpState = run::JumpState::Falling;
    frames(1);
    EXPECT_EQ(game.state().mActionState == run::ActionState::Hit, hurt);
    if (!hurt) {
      EXPECT_EQ(game.state().mJumpState, pawsprint::run::JumpState::OnGround);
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
  EXPECT_EQ(game.totals().mAttackTotal, 1);
  flick(Gesture::Left);
  ASSERT_GE(runUntil([&] { return block->getChildByName("HanteiObj") == nullptr; }, 0.5), 0);
  EXPECT_EQ(block->getChildByName("PictureFieldObject")->getOpacity(), 0);
  EXPECT_TRUE(block->getChildByName<engine::ParticleSystem>("ParticleFieldObject")->isActive());
  EXPECT_EQ(game.totals().mDeffenseTotal, 1);
  frames(60);
  EXPECT_EQ(game.state().mFishCount, 3);
  EXPECT_EQ(game.mDlabFish->getString(), "3");
  EXPECT_EQ(callsContaining("playEffect data/sound/Game/SeFish"), 3);
  for (const auto& child : segment.getChildren()) {
    if (child->getTag() == 8) {
      EXPECT_FALSE(child->getChildByName("PictureFieldObject")->isVisible());
    }
  }
  EXPECT_EQ(game.totals().mLife, 1);
  EXPECT_EQ(game.state().mActionState, pawsprint::run::ActionState::Running);
}

TEST_F(CharacterMotionTest, AJumpRequestWaitsAFifthOfASecondForALanding) {
  // A jump lands 0.494 s after it starts: a second flick 0.15 s before counts, 0.25 s does not.
  const std::vector<std::pair<int, int>> cases = {{21, 2}, {15, 1}};
  for (const auto& [frame, jumps] : cases) {
    SCOPED_TRACE(testing::Message() << "second flick in frame " << frame);
    pawsprint::SCENEGame& game = startRun();
    quietCourse();
    game.stateForTesting().mSpeed = 0;
    flick(Gesture::Up);
    frames(frame);
    flick(Gesture::Up);
    frames(40 - frame);
    EXPECT_EQ(game.totals().mJumpTotal, jumps);
  }
}

TEST_F(CharacterMotionTest, RunningOffAnEdgeUsesOneJump) {
  // The white cat has one jump; the mike cat on the broom has four.
  const std::vector<std::tuple<int, int, int>> cases = {{0, 0, 0}, {8, 5, 1}};
  for (const auto& [cat, ride, jumps] : cases) {
    SCOPED_TRACE(testing::Message() << "cat " << cat);
    pawsprint::SCENEGame& game = startRun({.cat = cat, .ride = ride});
    quietCourse();
    game.stateForTesting().mSpeed = 0;
    for (engine::Layer* segment : game.mLayerObjectRoot) {
      segment->setPositionX(segment->getPositionX() + 5000);  // nothing under the cat
    }
    frames(2);
    EXPECT_EQ(game.state().mJumpState, pawsprint::run::JumpState::Falling);
    EXPECT_EQ(game.state().mJumpCount, 1);
    flick(Gesture::Up);
    frames(1);
    EXPECT_EQ(game.totals().mJumpTotal, jumps);
  }
}

TEST_F(CharacterMotionTest, ShieldingOnABlockLetsTheCatFall) {
  pawsprint::SCENEGame& game = startRun({.difficulty = 2});
  quietCourse();
  game.stateForTesting().mSpeed = 0;
  engine::Node& segment = segmentAhead(1, -200);
  game.addFieldObject(9, segment, {100, 150});  // a metal block under the cat's body
  game.mCharaNode->setPositionY(355);
  frames(2);
  ASSERT_EQ(game.state().mJumpState, pawsprint::run::JumpState::OnGround);
  flick(Gesture::Left);
  frames(2);  // the flick's frame still stands on the block; the next one shields
  EXPECT_EQ(game.state().mJumpState, pawsprint::run::JumpState::Falling);
  runUntil([&] { return game.state().mJumpState == run::JumpState::OnGround; }, 1);
  EXPECT_EQ(game.mCharaNode->getPositionY(), 175);
  EXPECT_EQ(game.totals().mLife, 1);
}

TEST_F(CharacterMotionTest, ASlideInTheAirStartsNoDust) {
  pawsprint::SCENEGame& game = startRun({.charaEffect = true});
  quietCourse();
  game.stateForTesting().mSpeed = 0;
  flick(Gesture::Up);
  frames(5);
  flick(Gesture::Down);
  frames(1);
  EXPECT_EQ(game.state().mActionState, pawsprint::run::ActionState::Sliding);
  EXPECT_FALSE(game.mParticleSliding->isActive());
  runUntil(
      [&] {
        return game.state().mActionState == run::ActionState::Running &&
               game.state().mJumpState == run::JumpState::OnGround;
      },
      2);
  flick(Gesture::Down);
  frames(1);
  EXPECT_TRUE(game.mParticleSliding->isActive());
  EXPECT_EQ(game.totals().mSlidingTotal, 2);
  EXPECT_EQ(game.mCharaArmature->getCurrentAnimationName(), "Sliding");
  frames(31);  // 0.5 s later the slide ends on the ground
  EXPECT_EQ(game.state().mActionState, pawsprint::run::ActionState::Running);
  EXPECT_EQ(game.mCharaArmature->getCurrentAnimationName(), "Run");
}

// One step of the cat from an exact state, set on the run's state value: the cat stands on
// level ground at 175 with the course stopped, and the case changes what it names.
TEST_F(CharacterMotionTest, OneStepFromAnExactState) {
  constexpr float kStep = 1.0f / 60;
  struct StepCase {
    const char* name;
    std::function<void(run::RunState&)> set;
    std::function<void(const run::RunState&)> expect;
  };
  const std::vector<StepCase> cases = {
      {"a jump request with a jump left starts the jump",
       [](run::RunState& s) {
         s.mJumpRequest = run::JumpRequest::Requested;
         s.mJumpCount = 0;
       },
       [](const run::RunState& s) {
         EXPECT_EQ(s.mJumpState, run::JumpState::Jumping);
         EXPECT_EQ(s.mJumpRequest, run::JumpRequest::None);
         EXPECT_EQ(s.mJumpCount, 1);
         EXPECT_EQ(s.mJumpBaseY, 175);
       }},
      {"a jump request without a jump left waits",
       [](run::RunState& s) {
         s.mJumpRequest = run::JumpRequest::Requested;
         s.mJumpCount = s.mJumpMax;
         s.mJumpRequestTime = 0.1f;
       },
       [](const run::RunState& s) {
         EXPECT_EQ(s.mJumpState, run::JumpState::OnGround);
         EXPECT_EQ(s.mJumpRequest, run::JumpRequest::Requested);
       }},
      {"... and is dropped after 0.2 s",
       [](run::RunState& s) {
         s.mJumpRequest = run::JumpRequest::Requested;
         s.mJumpCount = s.mJumpMax;
         s.mJumpRequestTime = 0.19f;
       },
       [](const run::RunState& s) { EXPECT_EQ(s.mJumpRequest, run::JumpRequest::None); }},
      {"an action request starts its action at once",
       [](run::RunState& s) { s.mActionRequest = run::ActionRequest::Slide; },
       [](const run::RunState& s) {
         EXPECT_EQ(s.mActionState, run::ActionState::Sliding);
         EXPECT_EQ(s.mActionRequest, run::ActionRequest::None);
         EXPECT_EQ(s.mActionTimer, 0);
       }},
      {"an action that has had its time ends",
       [](run::RunState& s) {
         s.mActionState = run::ActionState::Attacking;
         s.mActionTimer = s.mActionTime - kStep / 2;
       },
       [](const run::RunState& s) { EXPECT_EQ(s.mActionState, run::ActionState::Running); }},
      {"an action with time left goes on",
       [](run::RunState& s) {
         s.mActionState = run::ActionState::Shielding;
         s.mActionTimer = 0;
       },
       [](const run::RunState& s) {
         EXPECT_EQ(s.mActionState, run::ActionState::Shielding);
         EXPECT_FLOAT_EQ(s.mActionTimer, kStep);
       }},
      {"a fall onto the ground lands and gives the jumps back",
       [](run::RunState& s) {
         s.mJumpState = run::JumpState::Falling;
         s.mJumpCount = 1;
         s.mJumpBaseY = 176;  // a step of the fall takes it 1.4 below
         s.mJumpTime = 0;
       },
       [](const run::RunState& s) {
         EXPECT_EQ(s.mJumpState, run::JumpState::OnGround);
         EXPECT_EQ(s.mJumpCount, 0);
       }},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    pawsprint::SCENEGame& game = startRun();
    quietCourse();
    game.stateForTesting().mSpeed = 0;
    frames(2);
    ASSERT_EQ(game.state().mJumpState, run::JumpState::OnGround);
    ASSERT_EQ(game.mCharaNode->getPositionY(), 175);
    run::RunState state = game.state();
    c.set(state);
    game.stateForTesting() = state;
    if (state.mJumpState == run::JumpState::Falling) {
      game.mCharaNode->setPositionY(state.mJumpBaseY);
    }
    game.updateCharactor(kStep);
    c.expect(game.state());
  }
}

}  // namespace
