// The tutorial played through the director and the real touch dispatcher: its stops, its
// lessons, its fixed course and cat, the hit that ends it, and what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "app/game_screens.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/armature/armature.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "game/run_tables.h"
#include "game/tutorial/scene_tutorial.h"
#include "tests/support/game_harness.h"

namespace {

using pawsprint::SCENETutorial;
namespace run = pawsprint::run;
namespace tutorial = pawsprint::tutorial;

constexpr double kUntilRunning = 0.3 + 3.0 + 0.4;  // curtain, opening, jump-in
// Where the gestures start. A flick of 300 units from here ends at x 724 or 1324, or at y 400 or
// 1000.
constexpr engine::Vec2 kMiddle{1024, 700};

// Drives one tutorial screen the way a player would. build makes it the running scene, start also
// plays it up to the first running frame, and the predicates tell what the screen is asking for,
// so that a test can answer with answerLesson or a tap on the page's button.
class TutorialTest : public testing_support::GameHarness {
 protected:
  // Language and tap-jump option are set before the scene is created, so the screen is built with
  // them. The screen pointer is taken before the scene moves into the director, which owns it from
  // then on.
  SCENETutorial& build(bool japanese = true, bool tapJump = true) {
    pawsprint::registerGameScreens();
    pawsprint::Common::getInstance()->mLanguageJp = japanese;
    pawsprint::CustomUserDefault::getInstance()->mOptionFlagTapJump = tapJump;
    auto scene = SCENETutorial::createScene();
    screen = dynamic_cast<SCENETutorial*>(scene->getChildByName("SCENETutorial"));
    engine::Director::instance().runWithScene(std::move(scene));
    return *screen;
  }

  SCENETutorial& start(bool japanese = true, bool tapJump = true) {
    build(japanese, tapJump);
    advance(kUntilRunning);
    return *screen;
  }

  // At most one of the four flags is acted on at a time by answerLesson, which tests them in this
  // same order.
  bool waiting() const {
    return screen->mWaitJump || screen->mWaitSliding || screen->mWaitAttack ||
           screen->mWaitDeffense;
  }
  bool pageOpen() const { return screen->state().mActionState == run::ActionState::PageOpen; }
  // Stricter than pageOpen: the panel must have reached its full height, a vertical scale of
  // exactly 1. A page that is still unfolding counts as open there but not here, so helpers that
  // need both tap the button only once the panel has settled.
  bool panelOpen() const {
    const engine::Node* panel = screen->mLayoutPopup->getChildByName("layerPopupBg");
    return screen->mLayoutPopup->isVisible() && panel != nullptr && panel->getScaleY() == 1;
  }

  /// The gesture each waiting lesson asks for, by the player's finger.
  void answerLesson() {
    if (screen->mWaitJump) {
      tap(kMiddle);
    } else if (screen->mWaitSliding) {
      // The y axis points up, so a downward flick has a negative y.
      flick(kMiddle, kMiddle + engine::Vec2{0, -300});
    } else if (screen->mWaitAttack) {
      flick(kMiddle, kMiddle + engine::Vec2{300, 0});
    } else if (screen->mWaitDeffense) {
      flick(kMiddle, kMiddle + engine::Vec2{-300, 0});
    }
  }

  /// Plays the whole tutorial as a player who answers everything: every page shown, in order.
  std::vector<int> playThrough() {
    // Looks at the screen once a frame for at most 7200 frames, and does one thing per frame:
    // answer a waiting lesson, or else note and close an open page. Returns the page numbers in
    // the order they appeared.
    std::vector<int> pages;
    for (int frame = 0; frame < 60 * 120; ++frame) {
      // Has to be the first check of each frame: once another scene runs, screen may point to a
      // tutorial that is gone, and the checks below read through it.
      if (engine::Director::instance().getRunningScene()->getChildByName("SCENETutorial") ==
          nullptr) {
        return pages;
      }
      if (waiting()) {
        answerLesson();
      } else if (pageOpen() && panelOpen()) {
        // A page can still be open on the frames after its button was tapped, so a number equal to
        // the last one noted is dropped. The same page coming back after a different one would be
        // listed again.
        if (pages.empty() || pages.back() != screen->mPopupStep) {
          pages.push_back(screen->mPopupStep);
        }
        tapWidget("btnPopupOk");
      }
      frames(1);
    }
    // Reached only when the frames run out. The pages seen so far are still returned, so the
    // caller's comparison shows how far the play got.
    ADD_FAILURE() << "the tutorial did not end";
    return pages;
  }

  // Not owned, and null until build has run. It is valid only while the tutorial's scene exists,
  // so tests that end at the title look the title up through the director instead.
  SCENETutorial* screen = nullptr;
};

// The player's choices are all set away from the tutorial's own values before the screen is built.
// A choice that leaked through would show as another armature file, music track, sound type or
// jump limit.
TEST_F(TutorialTest, BuildsItsScreenWithTheFixedCatWhateverIsEquipped) {
  pawsprint::CustomUserDefault& player = *pawsprint::CustomUserDefault::getInstance();
  player.mSelectedCat = 5;
  player.mSelectedRide = 3;
  player.mSelectedBgm = 4;
  player.mSelectedSound = 2;
  SCENETutorial& t = start();

  EXPECT_EQ(t.getName(), "SCENETutorial");
  EXPECT_EQ(t.mCharaArmatureFile, "data/pic/Charactor/aqua/ANIMCharaNoRide.ExportJson");
  EXPECT_EQ(t.mCharaArmature->getArmatureName(), "ANIMCharaNoRide");
  EXPECT_EQ(t.mCharaArmature->getPosition(), (engine::Vec2{115, -15}));
  EXPECT_EQ(t.mSoundType, 0);
  EXPECT_EQ(audio.musicPath(), "data/bgm/Bgm01.mp3");
  // Looks through every audio call recorded so far, not just the last one, so a single sound from
  // the equipped pack during the opening is enough to fail.
  for (const std::string& call : audio.callTexts()) {
    EXPECT_EQ(call.find("03.wav"), std::string::npos) << "the equipped sound pack: " << call;
  }
  EXPECT_EQ(t.state().mJumpMax, 2);
  EXPECT_EQ(t.state().mActionTime, 0.9f);
  EXPECT_EQ(t.state().mSpeed, 820);

  // Its own tags and z-orders on the screen and in the play layer.
  struct Child {
    const engine::Node* parent;
    int tag;
    int z;
  };
  // Tags are looked up in the given parent only. The first segment has z-order 10 and the fifth 6,
  // so the first is drawn over the fifth, and the cat at 13 is in front of both.
  for (const Child& c :
       {Child{&t, SCENETutorial::kTagLayerGame, 1}, Child{&t, SCENETutorial::kTagPause, 16},
        Child{&t, SCENETutorial::kTagCover, 22},
        Child{t.mLayerGame, SCENETutorial::kTagSegmentFirst, 10},
        Child{t.mLayerGame, SCENETutorial::kTagSegmentFirst + 4, 6},
        Child{t.mLayerGame, SCENETutorial::kTagChara, 13},
        Child{t.mLayerGame, SCENETutorial::kTagStatus, 14},
        Child{t.mLayerGame, SCENETutorial::kTagPopup, 15}}) {
    const engine::Node* child = c.parent->getChildByTag(c.tag);
    ASSERT_NE(child, nullptr) << "tag " << c.tag;
    EXPECT_EQ(child->getLocalZOrder(), c.z) << "tag " << c.tag;
  }
  EXPECT_FALSE(t.mLayoutPopup->isVisible());
  for (const engine::Sprite* picture : t.mImgTutorial) {
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(picture->getLocalZOrder(), 17);
  }
  // Index i holds page i + 1, so page 20 is mImgExp[19].
  for (std::size_t i = 0; i < t.mImgExp.size(); ++i) {
    ASSERT_NE(t.mImgExp[i], nullptr) << "page " << i + 1;
  }
  // No particle effect on the cat.
  for (const auto& child : t.mCharaNode->getChildren()) {
    EXPECT_TRUE(dynamic_cast<const engine::LayerColor*>(child.get()) != nullptr ||
                child.get() == t.mCharaArmature);
  }
}

TEST_F(TutorialTest, TheFirstPageOpensAboutTwoSecondsAfterTheStart) {
  start();
  const double took = runUntil([&] { return screen->mPopupStep == 1; }, 5);
  // 20 * 85 = 1700, and 1700 / 820 is about 2.07 seconds, 820 being the speed the tutorial starts
  // with. The tolerance of one and a half frames is 0.025 seconds. A change to the starting speed
  // moves this moment.
  EXPECT_NEAR(took, 20.0 * 85 / 820, 1.5 / 60);
  EXPECT_TRUE(pageOpen());
  EXPECT_TRUE(screen->mImgExp[0]->isVisible());
  // The course stands still while the page is open.
  const float meter = screen->state().mMeter;
  advance(1);
  EXPECT_EQ(screen->state().mMeter, meter);
}

class TutorialLanguages : public TutorialTest, public testing::WithParamInterface<bool> {};

TEST_P(TutorialLanguages, AnsweringEveryLessonReachesTheLastPageAndTheTitle) {
  start(GetParam());
  // Saving first gives a baseline in which everything the player has is already written. Without
  // it, the save at the end could add entries that have nothing to do with the tutorial.
  pawsprint::CustomUserDefault::getInstance()->saveAll();
  const auto savedBefore = store.entries();
  const auto flushesBefore = store.flushCount();

  const std::vector<int> pages = playThrough();

  // A complete play shows 18 pages; 3 and 16 are not among them.
  EXPECT_EQ(pages,
            (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20}));
  EXPECT_NE(engine::Director::instance().getRunningScene()->getChildByName("SCENEMain"), nullptr);
  // Nothing saved, nothing counted: the player's data saves to what it was.
  EXPECT_EQ(store.flushCount(), flushesBefore);
  pawsprint::CustomUserDefault::getInstance()->saveAll();
  EXPECT_EQ(store.entries(), savedBefore);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TutorialLanguages, testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

// One tutorial is played through all four cases, so they must stay in rising order of count. Each
// case first catches up to its lesson, then tries the opposite gesture, which must change nothing,
// and then the right one.
TEST_F(TutorialTest, EveryLessonWaitsForItsOwnGestureWithTheEnginePaused) {
  start();
  struct Lesson {
    int count;  // lessons done before
    engine::Vec2 wrong;
    engine::Vec2 right;
    bool jump;                // the right gesture asks for a jump
    run::ActionState action;  // else the action it starts
  };
  const engine::Vec2 up{0, 300};
  const engine::Vec2 down{0, -300};
  const engine::Vec2 right{300, 0};
  const engine::Vec2 left{-300, 0};
  for (const Lesson& lesson : {Lesson{0, down, up, true, run::ActionState::Running},
                               Lesson{3, up, down, false, run::ActionState::Sliding},
                               Lesson{6, left, right, false, run::ActionState::Attacking},
                               Lesson{7, right, left, false, run::ActionState::Shielding}}) {
    SCOPED_TRACE("lesson " + std::to_string(lesson.count + 1));
    // Closes pages and answers earlier lessons until the wanted one waits. After the first case
    // the count is 1, so reaching the second case, count 3, means answering the lessons at counts
    // 1 and 2 on the way. The result is negative if 60 seconds pass without success, which stops
    // the test.
    ASSERT_GE(runUntil(
                  [&] {
                    if (waiting() && screen->mLessonCount < lesson.count) {
                      answerLesson();
                    } else if (pageOpen() && panelOpen()) {
                      tapWidget("btnPopupOk");
                    }
                    return waiting() && screen->mLessonCount == lesson.count;
                  },
                  60),
              0);
    EXPECT_TRUE(engine::Director::instance().isPaused());
    EXPECT_TRUE(std::ranges::any_of(screen->mImgTutorial, [](auto* p) { return p->isVisible(); }));

    // The half second after the wrong flick leaves time for a late reaction to show; the lesson
    // must still be waiting with its count unchanged.
    flick(kMiddle, kMiddle + lesson.wrong);
    advance(0.5);
    EXPECT_TRUE(engine::Director::instance().isPaused());
    EXPECT_TRUE(waiting());
    EXPECT_EQ(screen->mLessonCount, lesson.count);

    // The flick alone has to resume the engine, hide the pictures and raise the count, since no
    // frame is run before these checks. The movement itself is checked one frame later.
    flick(kMiddle, kMiddle + lesson.right);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_FALSE(waiting());
    EXPECT_EQ(screen->mLessonCount, lesson.count + 1);
    EXPECT_TRUE(std::ranges::none_of(screen->mImgTutorial, [](auto* p) { return p->isVisible(); }));
    if (lesson.jump) {
      frames(1);
      EXPECT_EQ(screen->state().mJumpState, pawsprint::run::JumpState::Jumping);
    } else {
      frames(1);
      EXPECT_EQ(screen->state().mActionState, lesson.action);
    }
  }
}

// The option is off for the whole tutorial here, so the jump can only come from the lesson
// accepting the tap.
TEST_F(TutorialTest, ATapAnswersAJumpLessonEvenWithTapJumpOff) {
  start(true, false);
  ASSERT_GE(runUntil(
                [&] {
                  if (pageOpen() && panelOpen()) {
                    tapWidget("btnPopupOk");
                  }
                  return screen->mWaitJump;
                },
                10),
            0);
  tap(kMiddle);
  frames(1);
  EXPECT_EQ(screen->mLessonCount, 1);
  EXPECT_EQ(screen->state().mJumpState, pawsprint::run::JumpState::Jumping);
}

// Stops at the third lesson, where two are done. The cat must still be in its first jump, and the
// answer has to start a second one from mid-air.
TEST_F(TutorialTest, TheThirdJumpComesInTheAirThreeMetersAfterTheSecond) {
  start();
  ASSERT_GE(runUntil(
                [&] {
                  if (waiting() && screen->mLessonCount < 2) {
                    answerLesson();
                  } else if (pageOpen() && panelOpen()) {
                    tapWidget("btnPopupOk");
                  }
                  return waiting() && screen->mLessonCount == 2;
                },
                30),
            0);
  // Together these two checks pin the stop to the meter from 69 up to, but not including, 70.
  EXPECT_GE(screen->state().mMeter, 69);
  EXPECT_LT(screen->state().mMeter, 70);
  EXPECT_EQ(screen->state().mJumpState, pawsprint::run::JumpState::Jumping);
  EXPECT_EQ(screen->state().mJumpCount, 1);
  EXPECT_GT(screen->mCharaNode->getPositionY(), run::kSurfaceAboveSegment + 100);
  tap(kMiddle);
  frames(1);
  EXPECT_EQ(screen->state().mJumpCount, 2);
  EXPECT_EQ(screen->state().mJumpState, pawsprint::run::JumpState::Jumping);
  // The base is the height the jump starts from. Had the cat been put back on the ground first, it
  // would not be more than 100 units above the surface of a segment at height 0.
  EXPECT_GT(screen->state().mJumpBaseY,
            run::kSurfaceAboveSegment + 100);  // it takes off from the air
}

// Tap-jump is on here, as start's default, so the tap is ignored because no lesson waits and not
// because of the option.
TEST_F(TutorialTest, OutsideALessonGesturesDoNothing) {
  start();
  flick(kMiddle, kMiddle + engine::Vec2{0, -300});
  flick(kMiddle, kMiddle + engine::Vec2{300, 0});
  tap(kMiddle);
  frames(2);
  EXPECT_EQ(screen->state().mActionState, pawsprint::run::ActionState::Running);
  EXPECT_EQ(screen->state().mJumpState, pawsprint::run::JumpState::OnGround);
}

TEST_F(TutorialTest, TheFixedCourseGivesEachNumberedSegmentItsObjects) {
  start();
  struct Expected {
    int segment;
    std::vector<int> kinds;
    float height;
  };
  // Segment number, the kinds of its objects in the order they are added, and its height. Numbers
  // not listed are still generated below, but their contents are not compared.
  const std::vector<Expected> expected = {
      {1, {}, 0},        {2, {9}, 0},
      {5, {4}, 0},       {8, {5}, 0},
      {11, {}, 0},       {12, {5}, 180},
      {13, {}, 180},     {15, {2, 3}, 180},
      {19, {7, 6}, 180}, {22, std::vector<int>(12, 8), 180},
      {26, {5}, 180},    {27, {}, 180},
  };
  screen->stateForTesting().mActionState = run::ActionState::Running;
  for (int n = 1; n <= 27; ++n) {
    // Numbers run over the five segments in turn: number 7 uses segment 1, number 11 segment 0
    // again. The count must match n at every step, which also requires that no segment was
    // recycled before the loop.
    engine::Node& segment = *screen->mLayerObjectRoot[static_cast<std::size_t>((n - 1) % 5)];
    segment.setPositionX(run::kRecycleX);
    // A time of 1 / speed moves the segment by exactly one unit, just past kRecycleX. It then goes
    // five widths to the right, and the overshoot of 1 must be kept, or gaps would form between
    // segments.
    screen->updatelayerObjectRoot(segment, 1.0f / screen->state().mSpeed);
    ASSERT_EQ(screen->mSegmentCount, n);
    const auto found = std::ranges::find(expected, n, &Expected::segment);
    if (found == expected.end()) {
      continue;
    }
    SCOPED_TRACE("segment " + std::to_string(n));
    std::vector<int> kinds;
    for (const auto& child : segment.getChildren()) {
      // The ground is a child of the segment too, so it is left out of the comparison.
      if (child->getTag() != run::kTagGround) {
        kinds.push_back(child->getTag());
      }
    }
    EXPECT_EQ(kinds, found->kinds);
    EXPECT_EQ(segment.getPositionY(), found->height);
    EXPECT_EQ(segment.getPositionX(), run::kRecycleX - 1 + run::kSegmentWidth * 5);
  }
}

// Uses build and not start, so no time passes between adding an object and measuring it. The table
// is relative to the segment; the segment's position is added for the comparison, because
// hitBoxInLayerGame answers in the play layer's coordinates.
TEST_F(TutorialTest, FieldObjectsHaveTheTutorialsBoxes) {
  SCENETutorial& t = build();
  engine::Node& segment = *t.mLayerObjectRoot[4];
  struct Box {
    int kind;
    const char* name;
    engine::Rect rect;  // in the segment
  };
  for (const Box& box :
       {Box{2, "HanteiObj", {0, 0, 140, 215}}, Box{3, "HanteiObj", {0, 0, 150, 750}},
        Box{4, "HanteiObj", {145, 25, 40, 180}}, Box{4, "HanteiObjDamage", {55, 54, 100, 120}},
        Box{5, "HanteiObjDamage", {55, 54, 150, 946}}}) {
    SCOPED_TRACE(std::to_string(box.kind) + " " + box.name);
    // Removes the previous object, so each one is measured alone on the segment.
    t.deleteFieldObject(segment);
    engine::Node* object = t.addFieldObject(box.kind, segment, {0, 0});
    ASSERT_NE(object, nullptr);
    const engine::Rect inLayer = t.hitBoxInLayerGame(*object->getChildByName(box.name));
    EXPECT_EQ(inLayer, (engine::Rect{box.rect.origin.x + segment.getPositionX(),
                                     box.rect.origin.y + segment.getPositionY(),
                                     box.rect.size.width, box.rect.size.height}));
    if (box.kind <= 3) {
      EXPECT_EQ(object->getChildByName("PictureFieldObject")->getPosition(), (engine::Vec2{0, 0}));
    }
  }
  EXPECT_EQ(t.addFieldObject(run::kKindFish, segment, {0, 0})->getScale(), 1);
}

TEST_F(TutorialTest, TheTwoPicturesOfABackgroundPairStayExactlyAPictureApart) {
  // Rounding each picture's position on its own would let the pair drift apart over a long
  // course and open a pixel-wide seam between them.
  SCENETutorial& t = build();
  t.stateForTesting().mSpeed = 820;
  // 36000 steps of 1/60 second, ten minutes of course. The distance is compared for exact equality
  // afterwards, so even a tiny error that adds up with each step would show.
  for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
    for (engine::Sprite* sky : t.mBgSky) {
      t.updateBgLoop(sky, run::kSkyFactor, 1.0f / 60);
    }
    for (engine::Sprite* front : t.mBgFront) {
      t.updateBgLoop(front, run::kFrontFactor, 1.0f / 60);
    }
  }
  for (const auto& pair : {t.mBgSky, t.mBgFront}) {
    EXPECT_EQ(std::abs(pair[1]->getPositionX() - pair[0]->getPositionX()), 2048);
    EXPECT_GE(std::min(pair[0]->getPositionX(), pair[1]->getPositionX()), -2048);
  }
}

class TutorialEnding : public TutorialTest, public testing::WithParamInterface<bool> {};

TEST_P(TutorialEnding, TheHitShowsTheLastPageAfterOneAndAQuarterSecondsShakingOnlyWithTapJump) {
  const bool tapJump = GetParam();
  start(true, tapJump);
  // A long spike right in front of the cat.
  for (engine::Layer* segment : screen->mLayerObjectRoot) {
    // Clears the course so that the spike added below is the only object that can hit the cat.
    screen->deleteFieldObject(*segment);
  }
  engine::Node& ahead = *screen->mLayerObjectRoot[2];
  ahead.setPositionX(run::kCharaX + 60);
  screen->addFieldObject(run::kKindLongSpike, ahead, {0, 300});
  // These three values put the tutorial just before its end: no stop left on the way, page 19
  // behind it and all eight lessons done. The next page to open is then the last one.
  screen->stateForTesting().mMeter = 300;  // past every stop of the script
  screen->mPopupStep = 19;
  screen->mLessonCount = 8;

  ASSERT_GE(runUntil([&] { return screen->state().mActionState == run::ActionState::Hit; }, 2), 0);
  EXPECT_EQ(screen->mCharaArmature->getCurrentAnimationName(), "Damage");
  EXPECT_FALSE(audio.isMusicPlaying());
  bool moved = false;
  const double took = runUntil(
      [&] {
        // Sampled each time the condition is evaluated, so a shake that is over by the end is
        // still noticed. The layer rests at (0, 192) and must be back there when the page opens.
        moved = moved || screen->mLayerGame->getPosition() != engine::Vec2{0, 192};
        return screen->mPopupStep == tutorial::kLastPage;
      },
      3);
  EXPECT_NEAR(took, 1.25, 1.5 / 60);
  EXPECT_EQ(moved, tapJump);
  EXPECT_EQ(screen->mLayerGame->getPosition(), (engine::Vec2{0, 192}));
  EXPECT_TRUE(pageOpen());
  EXPECT_TRUE(screen->mImgExp[19]->isVisible());

  advance(0.3);
  tapWidget("btnPopupOk");
  advance(1);
  EXPECT_NE(engine::Director::instance().getRunningScene()->getChildByName("SCENEMain"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TapJump, TutorialEnding, testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(TutorialTest, ThePausePanelFreezesTheRunAndLeadsBackToTheTitle) {
  start();
  advance(0.5);
  tapWidget("btnPause");
  EXPECT_TRUE(engine::Director::instance().isPaused());
  EXPECT_TRUE(screen->mLayoutPause->isVisible());
  const float meter = screen->state().mMeter;
  // The meter must not move during a whole second of paused time, and it has to grow again within
  // two frames of resuming.
  advance(1);
  EXPECT_EQ(screen->state().mMeter, meter);
  tapWidget("btnPauseEnd");
  EXPECT_FALSE(engine::Director::instance().isPaused());
  frames(2);
  EXPECT_GT(screen->state().mMeter, meter);

  tapWidget("btnPause");
  tapWidget("btnPauseBackMain");
  // Leaving puts the run into the Hit state at once, before the title has replaced the scene.
  EXPECT_EQ(screen->state().mActionState, pawsprint::run::ActionState::Hit);
  advance(1);
  EXPECT_NE(engine::Director::instance().getRunningScene()->getChildByName("SCENEMain"), nullptr);
}

// On its way to the title nothing pauses the tutorial or sets it running again: a pause then
// would open the title frozen, a start would scroll the course under the curtain.
TEST_F(TutorialTest, NothingPausesOrRestartsATutorialLeavingForTheTitle) {
  struct Case {
    const char* name;
    double leaveAfter;  // seconds after entering: in the opening, or running
  };
  // One second falls inside the opening, which lasts from 0.3 to 3.3 seconds; the other case
  // leaves half a second after the cat starts to run.
  for (const Case& c : {Case{"during the opening", 1.0}, Case{"running", kUntilRunning + 0.5}}) {
    SCOPED_TRACE(c.name);
    build();
    advance(c.leaveAfter);
    const engine::Widget* pause = screen->mLayerGame->getChildByTag(SCENETutorial::kTagStatus)
                                      ->getChildByName<engine::Widget>("btnPause");
    ASSERT_NE(pause, nullptr);
    // Taken before leaving, because the later tap aims at this spot on the screen and not at the
    // button by name.
    const engine::Rect box = pause->getWorldBoundingBox();
    tapWidget("btnPause");
    tapWidget("btnPauseBackMain");
    tapWidget("btnPauseEnd");  // the panel stays up on the way out; its resume still works
    // Read after the resume and before the six frames, so any scrolling on the way out would show
    // as a difference.
    const float meter = screen->state().mMeter;
    frames(6);
    tap({box.midX(), box.midY()});
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(screen->state().mActionState, pawsprint::run::ActionState::Hit);
    EXPECT_EQ(screen->state().mMeter, meter);
    ASSERT_GE(runUntil(
                  [] {
                    return engine::Director::instance().getRunningScene()->getChildByName(
                               "SCENEMain") != nullptr;
                  },
                  3),
              0);
    EXPECT_FALSE(engine::Director::instance().isPaused()) << "the title opened paused";
  }
}

}  // namespace
