#include <gtest/gtest.h>

#include "engine/core/diagnostics.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Widget;

// Two widgets named "dlabFish": the statistics one inside the first child's subtree (three levels
// deep) and a row's one in a later sibling that also comes first in drawing order (z-order -1).
// A pre-order search in file order must meet the statistics label first.
constexpr const char* kTrophies = R"({
  "type": "panel", "name": "root", "size": [2048, 1152], "children": [
    { "type": "panel", "name": "layerStats", "children": [
      { "type": "panel", "name": "layerStatsInner", "children": [
        { "type": "image", "name": "dlabFish", "tag": 1, "picture": "data/pic/p.png" },
        { "type": "image", "name": "imgDeep", "picture": "data/pic/p.png" } ] } ] },
    { "type": "panel", "name": "layerTrophy_0", "zOrder": -1, "children": [
      { "type": "image", "name": "dlabFish", "tag": 2, "picture": "data/pic/p.png" } ] },
    { "type": "button", "name": "btnBack", "normal": "data/pic/p.png" } ] })";

class WidgetSearchTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writePicture("p.png", 10, 10);
    writeLayout("trophies.json", testing_support::layoutAround(kTrophies));
    root = &show("trophies.json");
  }

  Widget* root = nullptr;
};

TEST_F(WidgetSearchTest, FindsThreeLevelsDownAndTheFirstOfTwoEqualNamesInFileOrder) {
  Widget* deep = engine::findWidgetByName(*root, "imgDeep");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->getParent()->getParent()->getParent(), root);
  Widget* first = engine::findWidgetByName(*root, "dlabFish");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getTag(), 1);
  // Searched from the row, the row's own one is found.
  EXPECT_EQ(engine::findWidgetByName(*engine::findWidgetByName(*root, "layerTrophy_0"), "dlabFish")
                ->getTag(),
            2);
}

TEST_F(WidgetSearchTest, SkipsNonWidgetsAndReportsEveryMiss) {
  allowMissingAssets();
  // A sprite put in place of a placeholder carries its name but is no widget.
  Widget* row = engine::findWidgetByName(*root, "layerTrophy_0");
  row->removeChildByName("dlabFish");
  auto sprite = engine::Sprite::create("data/pic/p.png");
  sprite->setName("imgExplain");
  row->addChild(sprite);
  EXPECT_EQ(engine::searchWidgetByName(*root, "imgExplain"), nullptr);
  EXPECT_EQ(engine::findWidgetByName(*root, "imgExplain"), nullptr);
  EXPECT_EQ(engine::findWidgetByName(*root, "btnNowhere"), nullptr);
  EXPECT_EQ(engine::findWidgetByName(*root, "root"), nullptr);  // the root itself is not searched
  EXPECT_EQ(engine::findWidgetByName<engine::Button>(*root, "imgDeep"), nullptr);
  EXPECT_NE(engine::findWidgetByName<engine::ImageView>(*root, "imgDeep"), nullptr);

  const auto& misses = engine::Diagnostics::instance().missingWidgets();
  EXPECT_EQ(misses.size(), 4u) << engine::Diagnostics::instance().summary();
  EXPECT_EQ(misses.count("btnNowhere"), 1u);
  EXPECT_EQ(engine::Diagnostics::instance().missingFileCount(), 0u);
}

}  // namespace
