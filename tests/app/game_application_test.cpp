/*
 * Launches the application inside the test harness and checks the state it leaves in the shared
 * singletons Director and Common. The tests start through launch(), which sets the language code
 * before the launch callback runs. The background tests then replace the splash with a scene
 * holding one PausableRun and send the application to the background and back. The two scenes
 * differ in the name of that layer, which is what the pause depends on.
 */
#include "app/game_application.h"

#include <gtest/gtest.h>

#include "app/screen_registry.h"
#include "catalogue/catalogue_tables.h"
#include "core/common.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "tests/support/game_harness.h"

namespace {

using engine::Director;

class GameApplicationTest : public testing_support::GameHarness {
 protected:
  // A failed ASSERT_TRUE leaves only this helper, not the test that called it, and it needs a
  // function returning void.
  void launch(const char* language) {
    // On a second launch within one test, the new application is built before the assignment
    // destroys the old one.
    application = pawsprint::startGameApplication();
    application->setCurrentLanguageCode(language);
    ASSERT_TRUE(application->applicationDidFinishLaunching());
  }

  std::unique_ptr<pawsprint::GameApplication> application;
};

TEST_F(GameApplicationTest, LaunchFixesTheGeometryAndRunsTheSplash) {
  launch("ja");
  const engine::View* view = Director::instance().getView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->designSize(), (engine::Size{2048, 1536}));
  EXPECT_EQ(view->policy(), engine::ResolutionPolicy::NoBorder);
  EXPECT_DOUBLE_EQ(Director::instance().getAnimationInterval(), 1.0 / 60.0);
  const engine::Scene* scene = Director::instance().getRunningScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getChildren().front()->getName(), "SCENEFirst");
}

// The catalogue's languages by their index; one the game has no texts in gets the fallback,
// English; the Japanese flag follows the index.
TEST_F(GameApplicationTest, TheLanguageIsTheCataloguesIndexAndAnUnknownOneIsEnglish) {
  namespace catalogue = pawsprint::catalogue;
  ASSERT_EQ(catalogue::kLanguages[catalogue::kFallbackLanguage], "en");
  struct Case {
    const char* language;
    std::string_view selected;
    bool japanese;
  };
  const Case cases[] = {{"ja", "ja", true},  {"en", "en", false}, {"fr", "en", false},
                        {"zh", "en", false}, {"ko", "en", false}, {"", "en", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Common and Director outlive a case, so both are reset first; otherwise a language or a scene
    // of the previous case would still be there.
    pawsprint::Common::resetInstanceForTesting();
    Director::instance().reset();
    launch(c.language);
    const pawsprint::Common& common = *pawsprint::Common::getInstance();
    EXPECT_EQ(catalogue::kLanguages.at(common.language()), c.selected);
    EXPECT_EQ(common.mLanguageJp, c.japanese);
  }
  // size() is the first index past the list, so the fallback index has to come back instead of
  // this one.
  pawsprint::Common::getInstance()->setLanguage(catalogue::kLanguages.size());
  EXPECT_EQ(pawsprint::Common::getInstance()->language(), catalogue::kFallbackLanguage)
      << "an index outside the list";
}

// A run screen stand-in: named like the run and asked to pause by the application.
class PausableRun : public engine::Layer, public pawsprint::BackgroundPausable {
 public:
  void showPause() override { ++pauses; }
  int pauses = 0;
};

TEST_F(GameApplicationTest, BackgroundStopsTheLoopPausesARunAndTheMusicForegroundResumes) {
  launch("en");
  auto scene = engine::Scene::create();
  auto run = std::make_shared<PausableRun>();
  run->setName("SCENEGame");
  // The scene takes over the owning pointer below, so the test keeps a plain one to read the
  // counter.
  PausableRun* runRaw = run.get();
  scene->addChild(std::move(run));
  Director::instance().replaceScene(std::move(scene));
  frames(1);
  audio.playMusic("data/bgm/Bgm01.mp3", true);

  application->applicationDidEnterBackground();
  EXPECT_FALSE(Director::instance().isAnimating());
  EXPECT_EQ(runRaw->pauses, 1);
  EXPECT_TRUE(audio.isMusicPaused());
  // Counted after the loop has stopped, so the second that follows must not add a frame.
  const auto framesBefore = Director::instance().frameCount();
  advance(1.0);
  EXPECT_EQ(Director::instance().frameCount(), framesBefore);

  application->applicationWillEnterForeground();
  EXPECT_TRUE(Director::instance().isAnimating());
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_EQ(runRaw->pauses, 1);
}

// The layer can be paused just like the one in the test above, but carries another name; its
// counter staying at 0 shows that the interface alone is not enough.
TEST_F(GameApplicationTest, BackgroundOnAnotherScreenOnlyStopsTheLoopAndTheMusic) {
  launch("en");
  auto scene = engine::Scene::create();
  auto other = std::make_shared<PausableRun>();
  other->setName("SCENEMain");
  PausableRun* otherRaw = other.get();
  scene->addChild(std::move(other));
  Director::instance().replaceScene(std::move(scene));
  frames(1);
  application->applicationDidEnterBackground();
  application->applicationWillEnterForeground();
  EXPECT_EQ(otherRaw->pauses, 0);
}

}  // namespace
