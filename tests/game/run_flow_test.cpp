// A run's life around the running: the opening and its timing, lives and revivals, the end of
// the run, the pause panel and the program going to the background.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_application.h"
#include "core/custom_user_default.h"
#include "core/widget_util.h"
#include "engine/armature/armature.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "game/run_tables.h"
#include "tests/game/run_play_fixture.h"

namespace {

namespace run = pawsprint::run;

class RunFlowTest : public testing_support::RunPlayTest {
 protected:
  /// A tall block right in front of the cat: the next frames hit it.
  void wallAhead() {
    engine::Node& segment = segmentAhead(2, 30);
    game->addFieldObject(run::kKindTallBlock, segment, {0, 150});
  }
  bool hit() const { return game->state().mActionState == run::ActionState::Hit; }
};

TEST_F(RunFlowTest, TheOpeningRacesThreeEnemyCatsAcrossAndTheCatJumpsIn) {
  pawsprint::SCENEGame& game = build();
  scriptRandom({0, 40, 99});
  advance(0.3);
  std::vector<float> starts;
  for (int tag = 18; tag <= 20; ++tag) {
    const auto* enemy = game.mLayerGame->getChildByTag<engine::Armature>(tag);
    ASSERT_NE(enemy, nullptr);
    starts.push_back(enemy->getPositionX());
    EXPECT_EQ(enemy->getLocalZOrder(), 13);
    EXPECT_EQ(enemy->getCurrentAnimationName(), tag == 18 ? "Run" : tag == 19 ? "Run2" : "Run3");
  }
  EXPECT_EQ(starts, (std::vector<float>{-300, -260, -102}));
  EXPECT_EQ(callsContaining("playEffect data/sound/SeEnemyRun"), 1);
  advance(2.95);
  EXPECT_NE(game.mLayerGame->getChildByTag(20), nullptr);
  advance(0.1);
  EXPECT_EQ(game.mLayerGame->getChildByTag(18), nullptr);
  EXPECT_EQ(game.mLayerGame->getChildByTag(20), nullptr);
  EXPECT_EQ(game.state().mActionState, pawsprint::run::ActionState::NotStarted);
  advance(0.4);
  EXPECT_EQ(game.state().mActionState, pawsprint::run::ActionState::Running);
  EXPECT_EQ(game.state().mJumpState, pawsprint::run::JumpState::OnGround);
  EXPECT_EQ(game.mCharaNode->getPosition(), (engine::Vec2{320, 175}));
  EXPECT_EQ(game.mCharaArmature->getCurrentAnimationName(), "Run");
  EXPECT_TRUE(audio.isMusicPlaying());
  const float meter = game.state().mMeter;
  frames(30);
  EXPECT_GT(game.state().mMeter, meter);
}

TEST_F(RunFlowTest, ThreeLivesSurviveTwoHitsAndTheThirdEndsTheRun) {
  pawsprint::SCENEGame& game = startRun({.cat = 8, .ride = 5});
  ASSERT_EQ(game.totals().mLife, 3);
  quietCourse();
  for (int hitNumber = 1; hitNumber <= 3; ++hitNumber) {
    SCOPED_TRACE(testing::Message() << "hit " << hitNumber);
    game.stateForTesting().mFishCount = 0;
    wallAhead();
    ASSERT_GE(runUntil([&] { return hit(); }, 1), 0);
    EXPECT_EQ(game.totals().mLife, 3 - hitNumber);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_GT(game.mLayerGame->getNumberOfRunningActions(), 0u);  // the shake
    EXPECT_EQ(game.mCharaArmature->getCurrentAnimationName(), "Damage");
    if (hitNumber == 3) {
      break;
    }
    const float meter = game.state().mMeter;
    segmentAhead(2, 200, 360);  // raised ground that the revival flattens
    // The revival takes 3.2 s behind a white-out; the course stands still meanwhile.
    EXPECT_LT(runUntil([&] { return !hit(); }, 3.1), 0);
    EXPECT_EQ(game.state().mMeter, meter);
    EXPECT_NE(game.mLayerGame->getChildByName("layerWhite"), nullptr);
    ASSERT_GE(runUntil([&] { return !hit(); }, 0.2), 0);
    EXPECT_EQ(game.mLayerGame->getChildByName("layerWhite"), nullptr);
    for (const engine::Layer* segment : game.mLayerObjectRoot) {
      EXPECT_EQ(segment->getPositionY(), 0);
      EXPECT_EQ(segment->getChildrenCount(), 1u);
    }
    EXPECT_EQ(game.mCharaNode->getPosition(), (engine::Vec2{320, 175}));
    EXPECT_TRUE(audio.isMusicPlaying());
    // The meters go on from where they were (the frame that ended the revival ran on).
    EXPECT_GE(game.state().mMeter, meter);
    EXPECT_LT(game.state().mMeter, meter + 0.2f);
    quietCourse();
  }
  // The last hit records the run at once; no revival follows.
  const auto& player = *pawsprint::CustomUserDefault::getInstance();
  EXPECT_EQ(player.mTotalPlay, 1);
  EXPECT_EQ(player.mMaxMeter[0], static_cast<int>(game.state().mMeter));
  EXPECT_GT(player.mMaxMeter[0], 0);
  // ... and saved it: the record reads back after a restart.
  const int best = player.mMaxMeter[0];
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  EXPECT_EQ(pawsprint::CustomUserDefault::getInstance()->mTotalPlay, 1);
  EXPECT_EQ(pawsprint::CustomUserDefault::getInstance()->mMaxMeter[0], best);
  advance(5);
  EXPECT_EQ(game.state().mActionState, pawsprint::run::ActionState::Hit);
  EXPECT_EQ(game.mLayerGame->getChildByName("layerWhite"), nullptr);
}

TEST_F(RunFlowTest, EachLostLifePutsOutOneLight) {
  pawsprint::SCENEGame& game = startRun({.charaEffect = true, .cat = 8, .ride = 5});
  auto lit = [&](int tag) {
    return game.mCharaNode->getChildByTag<engine::ParticleSystem>(tag)->isActive();
  };
  EXPECT_TRUE(lit(9));
  EXPECT_TRUE(lit(10));
  const std::vector<std::pair<bool, bool>> afterHits = {{true, false}, {false, false}};
  for (const auto& [first, second] : afterHits) {
    quietCourse();
    wallAhead();
    ASSERT_GE(runUntil([&] { return hit(); }, 1), 0);
    EXPECT_EQ(lit(9), first);
    EXPECT_EQ(lit(10), second);
    ASSERT_GE(runUntil([&] { return !hit(); }, 3.3), 0);
  }
}

TEST_F(RunFlowTest, TheSecretVariantStartsFastWithEveryRateCertain) {
  pawsprint::SCENEGame& game = startRun({.difficulty = 1, .secret = true});
  EXPECT_EQ(game.state().mSpeed, 1270);
  EXPECT_EQ(game.course().mRateHeight, 10000);
  EXPECT_EQ(game.course().mRateObstacle, 10000);
  EXPECT_EQ(objectsOn(*game.mLayerObjectRoot[4]),
            (std::vector<testing_support::PlacedObject>{{3, 220, 150}, {3, 450, 150}}));
}

TEST_F(RunFlowTest, TheRunsRecordPaysTheFishWithTheBonusAndSendsTheBoards) {
  pawsprint::CustomUserDefault& player = *pawsprint::CustomUserDefault::getInstance();
  player.mCurrentCatfood = 100;
  pawsprint::SCENEGame& game = startRun({.cat = 8, .ride = 5});  // fish x 8
  game.totalsForTesting().mLife = 1;
  quietCourse();
  engine::Node& segment = segmentAhead(2, 30);
  for (const float x : {0.0f, 77.0f, 154.0f}) {
    game.addFieldObject(run::kKindFish, segment, {x, 160});
  }
  game.addFieldObject(run::kKindTallBlock, segment, {300, 150});
  ASSERT_GE(runUntil([&] { return hit(); }, 2), 0);
  EXPECT_EQ(game.state().mFishCount, 3);
  EXPECT_EQ(game.mCatfoodBefore, 100);
  EXPECT_EQ(player.mCurrentCatfood, 124);
  EXPECT_EQ(player.mTotalCatfood, 24);
  EXPECT_FALSE(host.callsTo("sendRankingLobi").empty());
}

TEST_F(RunFlowTest, ThePausePanelFreezesEverythingIncludingARevival) {
  pawsprint::SCENEGame& game = startRun({.cat = 8, .ride = 5});
  quietCourse();
  tapWidget("btnPause");
  EXPECT_TRUE(engine::Director::instance().isPaused());
  EXPECT_TRUE(game.mLayoutPause->isVisible());
  const float meter = game.state().mMeter;
  advance(2);
  EXPECT_EQ(game.state().mMeter, meter);
  flickBy({0, 300});  // the panel covers the screen: no gesture gets through
  touchUp({1024, 1000});
  tapWidget("btnPauseEnd");
  EXPECT_FALSE(engine::Director::instance().isPaused());
  EXPECT_FALSE(game.mLayoutPause->isVisible());
  EXPECT_EQ(game.state().mJumpRequest, pawsprint::run::JumpRequest::None);
  frames(2);
  EXPECT_GT(game.state().mMeter, meter);

  wallAhead();
  ASSERT_GE(runUntil([&] { return hit(); }, 1), 0);
  advance(1);
  tapWidget("btnPause");
  advance(10);
  EXPECT_TRUE(hit());
  tapWidget("btnPauseEnd");
  EXPECT_LT(runUntil([&] { return !hit(); }, 2.1), 0);
  EXPECT_GE(runUntil([&] { return !hit(); }, 0.2), 0);
}

TEST_F(RunFlowTest, GoingToTheBackgroundOpensThePausePanelUnlessTheResultIsUp) {
  pawsprint::GameApplication application;
  for (const bool resultUp : {false, true}) {
    SCOPED_TRACE(resultUp ? "result up" : "running");
    pawsprint::SCENEGame& game = startRun();
    quietCourse();
    if (resultUp) {
      game.mLayerGame->addChild(engine::Node::create(), 17, pawsprint::SCENEGame::kTagResult);
    }
    application.applicationDidEnterBackground();
    application.applicationWillEnterForeground();
    EXPECT_EQ(engine::Director::instance().isPaused(), !resultUp);
    EXPECT_EQ(game.mLayoutPause->isVisible(), !resultUp);
    engine::Director::instance().resume();
  }
}

TEST_F(RunFlowTest, BackToTheTitleFromThePausePanel) {
  int titles = 0;
  pawsprint::registerScreen(pawsprint::Screen::Main, [&] {
    ++titles;
    return engine::Scene::create();
  });
  pawsprint::CustomUserDefault::getInstance()->mTotalPlay = 10;
  pawsprint::SCENEGame& game = startRun();
  quietCourse();
  tapWidget("btnPause");
  tapWidget("btnPauseBackMain");
  EXPECT_EQ(game.state().mActionState, pawsprint::run::ActionState::Hit);
  EXPECT_FALSE(engine::Director::instance().isPaused());
  advance(0.65);
  EXPECT_EQ(titles, 1);
  EXPECT_TRUE(pawsprint::Common::getInstance()->mReviewPopupPending);
}

// On its way to the title the run takes no pause: neither its pause button nor the pause key nor
// the background, while the closing curtain moves or on the frame it ends with the title due.
// A pause then would leave the engine paused under the title, which opens frozen.
TEST_F(RunFlowTest, NothingPausesARunThatIsLeavingForTheTitle) {
  int titles = 0;
  pawsprint::registerScreen(pawsprint::Screen::Main, [&] {
    ++titles;
    return engine::Scene::create();
  });
  pawsprint::GameApplication application;
  struct Pause {
    const char* name;
    std::function<void()> press;
  };
  engine::Vec2 pauseButton;
  const Pause pauses[] = {
      {"pause button", [&] { touchUp(pauseButton); }},
      {"pause key", [&] { application.applicationPauseKeyPressed(); }},
      {"background",
       [&] {
         application.applicationDidEnterBackground();
         application.applicationWillEnterForeground();
       }},
  };
  for (const bool titleDue : {false, true}) {
    for (const Pause& pause : pauses) {
      SCOPED_TRACE(std::string(pause.name) + (titleDue ? ", title due" : ", curtain moving"));
      titles = 0;
      pawsprint::SCENEGame& game = startRun();
      quietCourse();
      const engine::Widget* button = pawsprint::WidgetUtil::getChildByNameRecursion(
          game.mLayerGame->getChildByTag(pawsprint::SCENEGame::kTagStatus), "btnPause");
      ASSERT_NE(button, nullptr);
      const engine::Rect box = button->getWorldBoundingBox();
      pauseButton = {box.midX(), box.midY()};
      tapWidget("btnPause");
      tapWidget("btnPauseBackMain");
      tapWidget("btnPauseEnd");  // the panel stays up on the way out; its resume still works
      touchDown(pauseButton);
      if (titleDue) {
        ASSERT_GE(runUntil([&] { return titles == 1; }, 1), 0);
      } else {
        frames(6);
      }
      pause.press();
      EXPECT_FALSE(engine::Director::instance().isPaused());
      EXPECT_GE(runUntil([&] { return titles == 1; }, 1), 0) << "the curtain stopped";
      frames(1);
      EXPECT_FALSE(engine::Director::instance().isPaused()) << "the title opened paused";
      engine::Director::instance().resume();
    }
  }
}

// Left for the title in the last moments of the opening or of a revival, the run stays left: the
// jump-in or the revival's end must not start it again under the closing curtain, where the course
// would go on and place enemies whose animation file the curtain's end releases.
TEST_F(RunFlowTest, ARunLeftAsItsOpeningOrRevivalEndsStaysLeft) {
  int titles = 0;
  pawsprint::registerScreen(pawsprint::Screen::Main, [&] {
    ++titles;
    return engine::Scene::create();
  });
  constexpr double kBeforeTheEnd = 0.3;  // the curtain takes longer than this
  struct Case {
    const char* name;
    std::function<pawsprint::SCENEGame&()> reach;
  };
  const Case cases[] = {
      {"opening",
       [&]() -> pawsprint::SCENEGame& {
         pawsprint::SCENEGame& game = build();
         advance(kUntilRunning - kBeforeTheEnd);
         return game;
       }},
      {"revival",
       [&]() -> pawsprint::SCENEGame& {
         pawsprint::SCENEGame& game = startRun({.cat = 8, .ride = 5});
         quietCourse();
         wallAhead();
         EXPECT_GE(runUntil([&] { return hit(); }, 1), 0);
         advance(3.2 - kBeforeTheEnd);
         return game;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    titles = 0;
    pawsprint::SCENEGame& game = c.reach();
    ASSERT_NE(game.state().mActionState, pawsprint::run::ActionState::Running);
    tapWidget("btnPause");
    tapWidget("btnPauseBackMain");
    const float meter = game.state().mMeter;
    bool startedAgain = false;
    EXPECT_GE(runUntil(
                  [&] {
                    startedAgain =
                        startedAgain || game.state().mActionState != run::ActionState::Hit;
                    return titles == 1;
                  },
                  1),
              0);
    EXPECT_FALSE(startedAgain);
    EXPECT_EQ(game.state().mMeter, meter);
  }
}

}  // namespace
