#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::DigitLabel;
using engine::Rect;

// Ten 56 x 80 cells "0" to "9"; the label is anchored at its right edge, x 900.
constexpr const char* kLabels = R"({
  "type": "panel", "size": [2048, 1152], "children": [
    { "type": "digitLabel", "name": "dlabFish", "position": [900, 400], "anchor": [1, 0.5],
      "atlas": "data/pic/digits.png", "charWidth": 56, "charHeight": 80, "text": "0" },
    { "type": "digitLabel", "name": "dlabLetters", "position": [0, 0], "firstChar": "A",
      "atlas": "data/pic/digits.png", "charWidth": 56, "charHeight": 80, "text": "" } ] })";

class DigitLabelTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writePicture("digits.png", 560, 80);
    writeLayout("labels.json", testing_support::layoutAround(kLabels));
    engine::Widget& root = show("labels.json");
    label = engine::findWidgetByName<DigitLabel>(root, "dlabFish");
    letters = engine::findWidgetByName<DigitLabel>(root, "dlabLetters");
  }

  // Each drawn cell: where it comes from in the atlas and where it lands (x, design units).
  struct Cell {
    Rect source;
    float x;
    bool operator==(const Cell&) const = default;
  };
  std::vector<Cell> drawnCells() const {
    std::vector<Cell> cells;
    for (const auto& command : drawnCommands()) {
      EXPECT_EQ(command.size, (engine::Size{56, 80}));
      cells.push_back({command.source, command.transform.tx});
    }
    return cells;
  }

  DigitLabel* label = nullptr;
  DigitLabel* letters = nullptr;
};

TEST_F(DigitLabelTest, SizeFollowsTheTextAndGrowsAwayFromTheAnchor) {
  struct Case {
    const char* text;
    float width;
  };
  for (const Case& c : {Case{"0", 56}, Case{"1500", 224}, Case{"999999999", 504}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    label->setString(c.text);
    EXPECT_EQ(label->getString(), c.text);
    EXPECT_EQ(label->getContentSize(), (engine::Size{c.width, 80}));
    const Rect box = label->getBoundingBox();
    EXPECT_EQ(box.maxX(), 900);  // anchor x 1: the right edge stays put
    EXPECT_EQ(box.minY(), 360);
  }
}

TEST_F(DigitLabelTest, EachCharacterIsDrawnFromItsAtlasCell) {
  label->setString("1907");
  EXPECT_EQ(drawnCells(), (std::vector<Cell>{{{56, 0, 56, 80}, 676},
                                             {{504, 0, 56, 80}, 732},
                                             {{0, 0, 56, 80}, 788},
                                             {{392, 0, 56, 80}, 844}}));
}

TEST_F(DigitLabelTest, ACharacterOutsideTheAtlasIsAnEmptyCell) {
  label->setString("1-2");
  EXPECT_EQ(label->getContentSize().width, 168);
  EXPECT_EQ(drawnCells(), (std::vector<Cell>{{{56, 0, 56, 80}, 732}, {{112, 0, 56, 80}, 844}}));

  // An atlas that starts at "A" holds A to J: "K" is past its last cell, "0" before its first.
  label->setString("");
  letters->setString("JK0A");
  EXPECT_EQ(drawnCells(), (std::vector<Cell>{{{504, 0, 56, 80}, 0}, {{0, 0, 56, 80}, 168}}));
}

}  // namespace
