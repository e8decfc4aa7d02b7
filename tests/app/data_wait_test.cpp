/*
 * Checks how a screen, or an element on one, waits for data that the host is still delivering. The
 * tests play the host: they mark a part as expected, report its progress, then report its arrival.
 * The fixture registers a small named scene for each screen of the table and counts how often it
 * is made, which shows whether a screen was built too early or more than once. Marked parts
 * outlive a test body, so they are forgotten between tests.
 */
#include "app/data_wait.h"

#include <gtest/gtest.h>

#include <array>

#include "app/screen_data.h"
#include "app/screen_registry.h"
#include "engine/core/data_parts.h"
#include "engine/scene/director.h"
#include "tests/support/game_harness.h"

namespace {

using pawsprint::Screen;
namespace part = pawsprint::data_part;

TEST(DataParts, APartNoHostNamedIsInPlaceAndProgressFollowsTheHost) {
  engine::forgetDataParts();
  const std::array<std::string_view, 2> both = {"title", "run"};
  EXPECT_TRUE(engine::dataPartsInPlace(both));
  EXPECT_FLOAT_EQ(engine::dataPartsProgress(both), 1);
  EXPECT_FALSE(engine::anyDataStillArriving());

  engine::expectDataPart("run");
  // If this counted, the first case below would give (0.5 + 0.25) / 2 = 0.375 instead of 0.625.
  engine::setDataPartProgress("title", 0.5F);  // not arriving: ignored
  EXPECT_FALSE(engine::dataPartsInPlace(both));
  EXPECT_TRUE(engine::anyDataStillArriving());
  struct Case {
    float told;
    float shown;  // the mean over both parts, the title's counting as whole
  };
  // A part in place counts as 1, so 0.25 gives (1 + 0.25) / 2 = 0.625. Values outside 0-1 are
  // clamped: -1 counts as 0 and gives 0.5, 3 counts as 1 and gives 1.
  for (const Case c : {Case{0.25F, 0.625F}, Case{-1, 0.5F}, Case{3, 1}}) {
    engine::setDataPartProgress("run", c.told);
    EXPECT_FLOAT_EQ(engine::dataPartsProgress(both), c.shown) << c.told;
  }
  engine::dataPartArrived("run");
  EXPECT_TRUE(engine::dataPartsInPlace(both));
  EXPECT_FALSE(engine::anyDataStillArriving());
}

class DataWaitTest : public testing_support::GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    for (const pawsprint::ScreenElements& elements : pawsprint::kScreenElements) {
      // The factory captures the fixture, so TearDown has to clear the registry before the fixture
      // is destroyed.
      pawsprint::registerScreen(elements.screen, [this, screen = elements.screen] {
        ++made[static_cast<std::size_t>(screen)];
        auto scene = engine::Scene::create();
        scene->setName(std::string(pawsprint::elementsOf(screen).className));
        return scene;
      });
    }
    runScene();
  }

  void TearDown() override {
    engine::forgetDataParts();
    pawsprint::clearScreenRegistry();
    GameHarness::TearDown();
  }

  static engine::Scene* running() { return engine::Director::instance().getRunningScene(); }

  // Searches the direct children of the running scene's first child; nullptr when there is no
  // scene, no child or no bar.
  static const engine::Node* bar() {
    const engine::Scene* scene = running();
    if (scene == nullptr || scene->getChildren().empty()) {
      return nullptr;
    }
    return scene->getChildren().front()->getChildByName(pawsprint::kDataWaitName);
  }

  std::array<int, pawsprint::kScreenElements.size()> made{};
};

TEST_F(DataWaitTest, AScreenWhoseDataIsOnTheWayOpensOnceItIsIn) {
  struct Case {
    Screen screen;
    std::string_view heldBack;
  };
  const Case cases[] = {
      {Screen::Main, part::kTitle},        {Screen::Game, part::kRun},
      {Screen::Tutorial, part::kTutorial}, {Screen::Shop, part::kShop},
      {Screen::Shop, part::kMusic},        {Screen::Option, part::kOption},
      {Screen::Story, part::kStory},       {Screen::Story2, part::kStory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(pawsprint::elementsOf(c.screen).className) + " without " +
                 std::string(c.heldBack));
    // Shop comes twice, once for each part held back, so the counts start afresh with each case.
    made.fill(0);
    engine::expectDataPart(c.heldBack);
    engine::Director::instance().replaceScene(pawsprint::makeScreenScene(c.screen));
    advance(2.0);
    EXPECT_EQ(made[static_cast<std::size_t>(c.screen)], 0);
    ASSERT_NE(bar(), nullptr) << "a progress bar while it waits";
    // The bar's first child is the fill, whose x scale follows the progress. It is not touched
    // after the part arrives, because the waiting scene is replaced then.
    const engine::Node* fill = bar()->getChildren().front().get();
    const float before = fill->getScaleX();
    engine::setDataPartProgress(c.heldBack, 0.5F);
    frames(1);
    EXPECT_GT(fill->getScaleX(), before);
    EXPECT_LT(fill->getScaleX(), 1);

    engine::dataPartArrived(c.heldBack);
    frames(2);
    EXPECT_EQ(made[static_cast<std::size_t>(c.screen)], 1);
    EXPECT_EQ(running()->getName(), pawsprint::elementsOf(c.screen).className);
  }
}

TEST_F(DataWaitTest, AScreenWithItsDataInPlaceOpensAtOnce) {
  // The story part stays missing throughout, yet none of the three screens below needs it. The
  // scene's name shows that the screen's own factory made it.
  engine::expectDataPart(part::kStory);  // another screen's
  for (const Screen screen : {Screen::Main, Screen::Game, Screen::Shop}) {
    auto scene = pawsprint::makeScreenScene(screen);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), pawsprint::elementsOf(screen).className);
  }
}

TEST_F(DataWaitTest, AnElementWaitsOnItsScreenAndASecondWaitReplacesTheFirst) {
  engine::Node& layer = *running();
  int opened = 0;
  pawsprint::whenDataInPlace(layer, pawsprint::kTrophyListParts, [&] { ++opened; });
  EXPECT_EQ(opened, 1) << "in place: at once";

  engine::expectDataPart(part::kTrophies);
  int first = 0;
  int second = 0;
  pawsprint::whenDataInPlace(layer, pawsprint::kTrophyListParts, [&] { ++first; });
  pawsprint::whenDataInPlace(layer, pawsprint::kTrophyListParts, [&] { ++second; });
  frames(30);
  // Neither counter can fall, so a sum of 0 means that neither callback has run.
  EXPECT_EQ(first + second, 0);
  EXPECT_NE(layer.getChildByName(pawsprint::kDataWaitName), nullptr);
  engine::dataPartArrived(part::kTrophies);
  frames(2);
  // The first callback is dropped for good, not queued behind the second.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(layer.getChildByName(pawsprint::kDataWaitName), nullptr);
}

}  // namespace
