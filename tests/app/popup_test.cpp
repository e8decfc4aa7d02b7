/*
 * Takes one popup through its whole life on a running scene: opened with callbacks, unfolded over
 * time, pressed and folded away. The fixture writes the layout and its button picture into a
 * temporary data folder, so the test knows where each button lies. Tag 40 ties the steps together:
 * the popup is opened with it, closed by it and looked up by it.
 */
#include "app/popup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/common.h"
#include "engine/core/files.h"
#include "engine/ui/widget_search.h"
#include "tests/support/game_harness.h"
#include "tests/support/png_header.h"
#include "tests/support/temp_folder.h"

namespace {

// The layout has all three buttons while the test gives callbacks for two, so that the hiding of
// the third can be seen.
constexpr const char* kPopupLayout = R"({
  "format": "pawsprint-layout", "version": 1,
  "root": { "type": "panel", "name": "layerPopup", "size": [2048, 1152], "touchEnabled": true,
    "children": [
      { "type": "panel", "name": "layerPopupBg", "position": [1024, 576], "anchor": [0.5, 0.5],
        "size": [1200, 700], "children": [
          { "type": "button", "name": "btnPopupYes", "position": [300, 100],
            "anchor": [0.5, 0.5], "normal": "data/pic/button.png" },
          { "type": "button", "name": "btnPopupNo", "position": [900, 100],
            "anchor": [0.5, 0.5], "normal": "data/pic/button.png" },
          { "type": "button", "name": "btnPopupOk", "position": [600, 100],
            "anchor": [0.5, 0.5], "normal": "data/pic/button.png" } ] } ] } })";

class PopupTest : public testing_support::GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    testing_support::writePictureHeader(temp.path() / "pic" / "button.png", 200, 100);
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // popup loads it. The ending _en goes with mLanguageJp being false below.
    std::ofstream(temp.path() / "pic" / "UIPopupReview_en.json") << kPopupLayout;
    engine::setDataDirectory(temp.path().string());
    pawsprint::Common::getInstance()->mLanguageJp = false;
    screen = &runScene();
  }

  testing_support::TempFolder temp{"pawsprint-popup"};
  engine::Scene* screen = nullptr;
};

TEST_F(PopupTest, OpensUnfoldingWithOnlyTheButtonsItUsesAndClosesAfterTheFold) {
  int yes = 0;
  engine::Widget* popup = pawsprint::openPopup(
      *screen, "UIPopupReview", 30, 40,
      {.yes = [&] { ++yes; }, .no = [&] { pawsprint::closePopup(*screen, 40); }});
  ASSERT_EQ(screen->getChildByTag(40), popup);
  EXPECT_EQ(audio.playingCount("data/sound/SeKettei.wav"), 1u);
  engine::Widget* panel = engine::findWidgetByName(*popup, "layerPopupBg");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getScaleY(), 0);
  EXPECT_FALSE(engine::findWidgetByName(*popup, "btnPopupOk")->isVisible());
  advance(0.1);
  EXPECT_GT(panel->getScaleY(), 0.5f);  // sine out: past halfway at half time
  advance(0.1);
  EXPECT_EQ(panel->getScaleY(), 1);

  tap({724, 326});  // btnPopupYes: the panel's corner (424, 226) plus (300, 100)
  // Yes runs its callback and leaves the popup open, since that callback does not close it; the
  // tap on No below still finds its button.
  EXPECT_EQ(yes, 1);
  tap({1324, 326});  // btnPopupNo closes
  advance(0.15);
  EXPECT_NE(screen->getChildByTag(40), nullptr);  // still folding
  advance(0.05);
  EXPECT_EQ(screen->getChildByTag(40), nullptr);
}

}  // namespace
