/*
 * Taps a row of four check boxes and compares both their selection and the order of the events
 * they report. Ended listeners on the three quality boxes and selection listeners on all four
 * write to one string, which makes the order visible. The exclusive choice depends on that order:
 * the ended listener clears the group first, then the touched box toggles from unselected to
 * selected.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui/check_box.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::CheckBox;
using engine::Vec2;

// Three exclusive quality boxes in a row (each 90 x 90) and one on/off box, selected.
constexpr const char* kBoxes = R"({
  "type": "panel", "size": [2048, 1152], "children": [
    { "type": "checkbox", "name": "cboxBg01", "position": [100, 100], "selected": true,
      "background": "data/pic/box.png", "mark": "data/pic/mark.png" },
    { "type": "checkbox", "name": "cboxBg02", "position": [300, 100],
      "background": "data/pic/box.png", "mark": "data/pic/mark.png" },
    { "type": "checkbox", "name": "cboxBg03", "position": [500, 100],
      "background": "data/pic/box.png", "mark": "data/pic/mark.png" },
    { "type": "checkbox", "name": "cboxShake", "position": [700, 100], "selected": true,
      "background": "data/pic/box.png", "mark": "data/pic/mark.png" } ] })";

class CheckBoxTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writePicture("box.png", 90, 90);
    writePicture("mark.png", 60, 60);
    writeLayout("boxes.json", testing_support::layoutAround(kBoxes));
    engine::Widget& root = show("boxes.json");
    // This order fixes the indices used below: 0 to 2 are the quality boxes and 3 is cboxShake.
    for (const char* name : {"cboxBg01", "cboxBg02", "cboxBg03", "cboxShake"}) {
      CheckBox* box = engine::findWidgetByName<CheckBox>(root, name);
      boxes.push_back(box);
      // A toggle by touch reports here but setSelected does not: when a tap on cboxBg02 clears
      // cboxBg01, the expected string has no entry for it.
      box->addSelectionListener([this](CheckBox* sender, bool selected) {
        events += sender->getName() + (selected ? ".selected " : ".unselected ");
      });
    }
    // The quality boxes clear all three when a touch ends on one of them.
    for (int i = 0; i < 3; ++i) {
      boxes[i]->addTouchEventListener([this](engine::Widget* sender, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) {
          events += sender->getName() + ".ended ";
          // The touched box is cleared too. If it kept its selection, tapping a selected box would
          // toggle it off and leave the group with none.
          for (int j = 0; j < 3; ++j) {
            boxes[j]->setSelected(false);
          }
        }
      });
    }
  }

  std::array<bool, 4> selection() const {
    return {boxes[0]->isSelected(), boxes[1]->isSelected(), boxes[2]->isSelected(),
            boxes[3]->isSelected()};
  }

  // The boxes start at x 100, 300, 500 and 700 and are 90 wide, so box 3 has its centre at 145 +
  // 600 = 745.
  static Vec2 centreOf(int box) { return {145.0f + 200.0f * static_cast<float>(box), 145}; }

  std::vector<CheckBox*> boxes;
};

TEST_F(CheckBoxTest, EndedRunsBeforeTheToggleSoATouchedQualityBoxEndsSelected) {
  struct Step {
    int box;
    std::array<bool, 4> selected;
    const char* events;
  };
  // The steps build on one another, since only the event string is cleared between them: cboxBg03
  // is still selected in the last two because the third step chose it.
  const Step steps[] = {
      {1, {false, true, false, true}, "cboxBg02.ended cboxBg02.selected "},
      {1, {false, true, false, true}, "cboxBg02.ended cboxBg02.selected "},  // stays selected
      {2, {false, false, true, true}, "cboxBg03.ended cboxBg03.selected "},
      {3, {false, false, true, false}, "cboxShake.unselected "},  // an on/off box just toggles
      {3, {false, false, true, true}, "cboxShake.selected "},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.events);
    events.clear();
    tap(centreOf(step.box));
    EXPECT_EQ(selection(), step.selected);
    EXPECT_EQ(events, step.events);
  }
}

TEST_F(CheckBoxTest, ATouchThatEndsOutsideLeavesTheBoxAlone) {
  touchDown(centreOf(3));
  touchMove({1500, 900});
  touchUp({1500, 900});
  touchDown(centreOf(3));
  touchUp({1500, 900});
  EXPECT_TRUE(boxes[3]->isSelected());
  // Two wrong toggles would leave the box selected again, so it is the empty string that proves
  // neither touch toggled it.
  EXPECT_EQ(events, "");
}

TEST_F(CheckBoxTest, DrawsTheMarkCentredOnlyWhileSelected) {
  const auto markOrigins = [this] {
    std::vector<Vec2> origins;
    for (const auto& command : drawnCommands()) {
      if (command.picture && command.picture->path() == "data/pic/mark.png") {
        origins.push_back({command.transform.tx, command.transform.ty});
      }
    }
    return origins;
  };
  // A 60 x 60 mark in a 90 x 90 box is inset by (90 - 60) / 2 = 15, which gives 115 and 715; the
  // two unselected boxes add nothing.
  EXPECT_EQ(markOrigins(), (std::vector<Vec2>{{115, 115}, {715, 115}}));
  boxes[0]->setSelected(false);
  EXPECT_EQ(markOrigins(), (std::vector<Vec2>{{715, 115}}));
}

}  // namespace
