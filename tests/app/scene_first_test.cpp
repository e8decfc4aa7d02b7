/*
 * Drives the splash by time and touches up to the switch to the title. Leaving takes three things
 * in turn: the fade-in has ended, a touch has come, and the title's data part is in; then the
 * fade-out runs and the title is made. The fixture registers an empty title scene whose factory
 * counts its calls, so titlesMade and stillOnSplash() tell the two last steps apart. Expected data
 * parts are shared beyond a test, so TearDown() forgets them.
 */
#include "app/scene_first.h"

#include <gtest/gtest.h>

#include "app/screen_data.h"
#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/core/data_parts.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "tests/support/game_harness.h"

namespace {

using pawsprint::SCENEFirst;

class SceneFirstTest : public testing_support::GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    pawsprint::registerScreen(pawsprint::Screen::Main, [this] {
      ++titlesMade;
      return engine::Scene::create();
    });
    auto scene = SCENEFirst::createScene();
    splashScene = scene.get();
    // The cast is unchecked, so the splash has to be the first child of the scene that
    // createScene() returns.
    splash = static_cast<SCENEFirst*>(scene->getChildren().front().get());
    engine::Director::instance().runWithScene(std::move(scene));
  }

  void TearDown() override {
    engine::forgetDataParts();
    GameHarness::TearDown();
  }

  bool stillOnSplash() const {
    // Compares addresses without reading through splashScene, so it can be asked even after the
    // splash scene is gone.
    return engine::Director::instance().getRunningScene() == splashScene;
  }

  engine::Scene* splashScene = nullptr;
  // Owned by the splash scene, so it is read only while that scene still runs.
  SCENEFirst* splash = nullptr;
  int titlesMade = 0;
};

TEST_F(SceneFirstTest, BuildsItsChildrenAndAppliesTheSavedVolumes) {
  EXPECT_EQ(splash->getName(), "SCENEFirst");
  ASSERT_NE(splash->getChildByTag(SCENEFirst::kTagSplash), nullptr);
  EXPECT_EQ(splash->getChildByTag(SCENEFirst::kTagSplash)->getLocalZOrder(), 2);
  EXPECT_EQ(splash->getChildByTag(SCENEFirst::kTagTopBand)->getLocalZOrder(), 3);
  EXPECT_EQ(splash->getChildByTag(SCENEFirst::kTagBottomBand)->getRotation(), 180);
  const auto& player = *pawsprint::CustomUserDefault::getInstance();
  // The saved volumes are percentages and the audio takes fractions: 50 becomes 0.5.
  EXPECT_FLOAT_EQ(audio.musicVolume(), static_cast<float>(player.mOptionBgmVol / 100.0));
  EXPECT_FLOAT_EQ(audio.effectVolume(), static_cast<float>(player.mOptionSoundVol / 100.0));
  EXPECT_TRUE(audio.isPreloaded("data/sound/SeKettei.wav"));
  EXPECT_EQ(audio.musicPath(), "data/bgm/BgmDefault.mp3");
  ASSERT_FALSE(host.callsTo("initLobi").empty());
}

TEST_F(SceneFirstTest, TouchesDuringTheFadeInDoNothing) {
  // Just short of the end of the fade-in, which is over by 1.9 seconds. The touch is dropped
  // rather than remembered, as five more seconds lead nowhere.
  advance(1.85);
  tap({1024, 768});
  EXPECT_FALSE(splash->touchEnabled);
  advance(5.0);
  EXPECT_TRUE(stillOnSplash());
  EXPECT_EQ(titlesMade, 0);
}

TEST_F(SceneFirstTest, TheFirstTouchAfterTheFadeInLeadsToTheTitleAfterTheFadeOut) {
  advance(1.9);
  EXPECT_TRUE(splash->touchEnabled);
  EXPECT_EQ(splash->getChildByTag(SCENEFirst::kTagSplash)->getOpacity(), 255);
  tap({1024, 768});
  EXPECT_FALSE(splash->touchEnabled);
  advance(1.0);
  tap({500, 500});  // during the fade-out: ignored
  // The fade-out has now run 1.45 seconds and ends within the next 0.1. Had the touch at 1.0
  // started it anew, the title would not be made by then.
  advance(0.45);
  EXPECT_TRUE(stillOnSplash());
  EXPECT_TRUE(audio.isMusicPlaying());
  advance(0.1);
  EXPECT_EQ(titlesMade, 1);
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(pawsprint::Common::getInstance()->mTitleOpening);
  // The title scene is made first and becomes the running one with the next frame.
  frames(1);
  EXPECT_FALSE(stillOnSplash());
}

TEST_F(SceneFirstTest, ATouchWhileTheDataIsStillArrivingLeavesOnceItIsIn) {
  engine::expectDataPart(pawsprint::data_part::kTitle);
  advance(1.9);
  ASSERT_TRUE(splash->touchEnabled);
  tap({1024, 768});
  advance(5.0);
  tap({500, 500});  // a second touch while waiting changes nothing
  EXPECT_TRUE(stillOnSplash());
  // Full opacity and playing music show that the fade-out has not begun, although the touch was
  // accepted.
  EXPECT_EQ(splash->getChildByTag(SCENEFirst::kTagSplash)->getOpacity(), 255);
  EXPECT_TRUE(audio.isMusicPlaying());

  engine::dataPartArrived(pawsprint::data_part::kTitle);
  // The fade-out counts from the arrival, not from the touch: not over after 1.45 seconds, over
  // after 1.55.
  advance(1.45);
  EXPECT_EQ(titlesMade, 0);  // the usual fade-out first
  advance(0.1);
  EXPECT_EQ(titlesMade, 1);
  frames(1);
  EXPECT_FALSE(stillOnSplash());
}

TEST_F(SceneFirstTest, DataArrivingDuringTheFadeInChangesNothing) {
  engine::expectDataPart(pawsprint::data_part::kTitle);
  advance(1.0);
  engine::dataPartArrived(pawsprint::data_part::kTitle);
  // Makes 1.9 seconds in all, the same moment at which a splash without awaited data takes its
  // touch.
  advance(0.9);
  tap({1024, 768});
  advance(1.55);
  EXPECT_EQ(titlesMade, 1);
}

using SplashLanguage = testing_support::GameHarness;

// Runs on the bare harness, as the test creates its own splash for each language and needs no
// running scene.
TEST_F(SplashLanguage, OnlyJapaneseGetsTheJapanesePicture) {
  struct Case {
    bool languageJp;
    const char* picture;
  };
  const Case cases[] = {
      {true, "data/pic/picUIFirst/Default.png"},
      {false, "data/pic/picUIFirst/en/Default.png"},
  };
  for (const Case& c : cases) {
    pawsprint::Common::resetInstanceForTesting();
    // Has to be set before create(), which already picks the picture.
    pawsprint::Common::getInstance()->mLanguageJp = c.languageJp;
    auto splash = SCENEFirst::create();
    ASSERT_NE(splash, nullptr);
    const auto* picture =
        splash->getChildByTag<engine::Sprite>(SCENEFirst::kTagSplash)->getPicture();
    ASSERT_NE(picture, nullptr) << c.picture;
    EXPECT_EQ(picture->path(), c.picture);
  }
}

}  // namespace
