/*
 * Drives a layout of overlapping buttons, a covering panel and a popup with simulated touches,
 * then checks the string of recorded events or the pictures in the draw list. SetUp writes the
 * pictures and the layout, and reload puts a fresh copy in the scene with recorders attached and
 * an empty event string. The table test reloads for each case, so a widget changed by one case
 * does not affect the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Vec2;
using engine::Widget;

// btnA (100..300 x 100..180) and btnB (250..450) overlap in 250..300; layerBlock covers both
// but takes touches only when a case turns it on; btnPopupOk sits at the centre of a popup panel.
constexpr const char* kButtons = R"({
  "type": "panel", "name": "root", "size": [2048, 1152], "children": [
    { "type": "panel", "name": "layerParent", "size": [2048, 1152], "children": [
      { "type": "button", "name": "btnA", "position": [100, 100], "normal": "data/pic/a.png",
        "pressed": "data/pic/a_on.png", "disabled": "data/pic/a_off.png" },
      { "type": "button", "name": "btnB", "position": [250, 100], "normal": "data/pic/b.png" } ] },
    { "type": "panel", "name": "layerBlock", "size": [600, 600] },
    { "type": "panel", "name": "layerPopupBg", "position": [1024, 576], "anchor": [0.5, 0.5],
      "size": [800, 400], "children": [
      { "type": "button", "name": "btnPopupOk", "position": [400, 200], "anchor": [0.5, 0.5],
        "normal": "data/pic/b.png" } ] } ] })";

constexpr Vec2 kOnA{150, 140};
// x 275 lies in btnA's 100..300 and in btnB's 250..450, so the order of the two decides which one
// takes the touch.
constexpr Vec2 kOnBoth{275, 140};
// The 800 x 400 popup is centred here, so its corner is at 624, 376; adding the button's 400, 200
// leads back to 1024, 576.
constexpr Vec2 kOnPopupOk{1024, 576};
constexpr Vec2 kFarAway{1500, 900};

class ButtonTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The pictures come before the layout is loaded because a button takes its size from its
    // normal picture, here 200 x 80.
    writePicture("a.png", 200, 80);
    writePicture("a_on.png", 180, 70);
    writePicture("a_off.png", 200, 80);
    writePicture("b.png", 200, 80);
    writeLayout("buttons.json", testing_support::layoutAround(kButtons));
    reload();
  }

  // A fresh copy of the layout in place of the old one, with nothing recorded yet.
  void reload() {
    // Without this the old copy would stay in the scene beside the new one. The first call, from
    // SetUp, has no old copy.
    if (root) {
      root->removeFromParent();
    }
    root = &show("buttons.json");
    recordAll(*root);
    events.clear();
  }

  // Searches the current root, so a widget fetched before a reload belongs to the old copy.
  Widget& widget(const char* name) { return *engine::findWidgetByName(*root, name); }

  Widget* root = nullptr;
};

// Only Tap and MoveInside lift the finger over the button without having left it, so only they can
// produce an ended event; the other four end in cancelled.
enum class Gesture { Tap, MoveInside, DragOut, DragOutAndBack, ReleaseOutside, HostCancels };

TEST_F(ButtonTest, TouchesReachTheTopmostWidgetThatMayTakeThem) {
  struct Case {
    const char* name;
    // Runs after reload, so the widgets it changes are those of the copy under test.
    std::function<void()> setup;
    Vec2 point;
    Gesture gesture;
    // Each event is written as name, dot, event and a space. An empty string means that no
    // recorded widget took the touch.
    const char* events;
  };
  const auto none = [] {};
  // At 275, 140 btnB wins as the later sibling until z-order 5 lifts btnA above it. A vertical
  // scale of 0 leaves the popup no height to be touched.
  const Case cases[] = {
      {"released inside", none, kOnA, Gesture::Tap, "btnA.began btnA.ended "},
      {"moved inside, released inside", none, kOnA, Gesture::MoveInside,
       "btnA.began btnA.moved btnA.ended "},
      {"dragged out", none, kOnA, Gesture::DragOut, "btnA.began btnA.cancelled "},
      {"dragged out and back in", none, kOnA, Gesture::DragOutAndBack,
       "btnA.began btnA.cancelled "},
      {"released outside without a move", none, kOnA, Gesture::ReleaseOutside,
       "btnA.began btnA.cancelled "},
      {"cancelled by the host", none, kOnA, Gesture::HostCancels, "btnA.began btnA.cancelled "},
      {"disabled", [this] { widget("btnA").setEnabled(false); }, kOnA, Gesture::Tap, ""},
      {"hidden", [this] { widget("btnA").setVisible(false); }, kOnA, Gesture::Tap, ""},
      {"under a hidden parent", [this] { widget("layerParent").setVisible(false); }, kOnA,
       Gesture::Tap, ""},
      {"under a touch-enabled panel: the panel takes it",
       [this] { widget("layerBlock").setTouchEnabled(true); }, kOnA, Gesture::Tap,
       "layerBlock.began layerBlock.ended "},
      {"under a panel that is not touch-enabled", none, kOnA, Gesture::Tap,
       "btnA.began btnA.ended "},
      {"overlapping: the later sibling is on top", none, kOnBoth, Gesture::Tap,
       "btnB.began btnB.ended "},
      {"overlapping: a higher z-order is on top", [this] { widget("btnA").setLocalZOrder(5); },
       kOnBoth, Gesture::Tap, "btnA.began btnA.ended "},
      {"in an unfolded popup", none, kOnPopupOk, Gesture::Tap,
       "btnPopupOk.began btnPopupOk.ended "},
      {"in a popup folded to a line", [this] { widget("layerPopupBg").setScale(1, 0); }, kOnPopupOk,
       Gesture::Tap, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reload();
    c.setup();
    // For kOnA this is 160, 145, still well within the 200 x 80 button.
    const Vec2 inside = c.point + Vec2{10, 5};
    switch (c.gesture) {
      case Gesture::Tap:
        tap(c.point);
        break;
      case Gesture::MoveInside:
        touchDown(c.point);
        touchMove(inside);
        touchUp(inside);
        break;
      case Gesture::DragOut:
        touchDown(c.point);
        touchMove(kFarAway);
        touchUp(kFarAway);
        break;
      // Leaving the button ends the touch for it: the return and the release add nothing after
      // cancelled.
      case Gesture::DragOutAndBack:
        touchDown(c.point);
        touchMove(kFarAway);
        touchMove(inside);
        touchUp(inside);
        break;
      case Gesture::ReleaseOutside:
        touchDown(c.point);
        touchUp(kFarAway);
        break;
      case Gesture::HostCancels:
        touchDown(c.point);
        touchCancel(c.point);
        break;
    }
    EXPECT_EQ(events, c.events);
  }
}

// The picture of btnA in the draw list and where its bottom-left corner lands.
struct Drawn {
  std::string path;
  Vec2 origin;
  bool operator==(const Drawn&) const = default;
};

TEST_F(ButtonTest, ShowsPressedWhileHeldInsideAndDisabledWhenDisabled) {
  // The prefix matches btnA's three pictures but not b.png, so the search follows btnA through its
  // states. If none is drawn, the empty result equals none of the expected values.
  const auto drawnA = [this] {
    for (const auto& command : drawnCommands()) {
      if (command.picture && command.picture->path().starts_with("data/pic/a")) {
        return Drawn{command.picture->path(), {command.transform.tx, command.transform.ty}};
      }
    }
    return Drawn{};
  };
  EXPECT_EQ(drawnA(), (Drawn{"data/pic/a.png", {100, 100}}));
  touchDown(kOnA);
  // The smaller pressed picture is centred on the button's 200 x 80.
  EXPECT_EQ(drawnA(), (Drawn{"data/pic/a_on.png", {110, 105}}));
  // The normal picture must return as soon as the finger leaves, before it is lifted.
  touchMove(kFarAway);
  EXPECT_EQ(drawnA(), (Drawn{"data/pic/a.png", {100, 100}}));
  touchUp(kFarAway);
  widget("btnA").setEnabled(false);
  EXPECT_EQ(drawnA(), (Drawn{"data/pic/a_off.png", {100, 100}}));
}

TEST_F(ButtonTest, AnEndedHandlerMayRemoveTheLayoutItBelongsTo) {
  // This listener takes the place of the recorder that reload attached, which is why the expected
  // string has no began or ended entry.
  widget("btnPopupOk").addTouchEventListener([this](Widget* sender, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) {
      root->removeFromParent();  // the popup closes itself, button and all
      // sender is used after its whole layout has left the scene, so the button has to outlive its
      // own handler.
      events += sender->getName() + " closed ";
    }
  });
  tap(kOnPopupOk);
  frames(1);
  EXPECT_EQ(events, "btnPopupOk closed ");
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // The same point must now hit nothing, so the string stays as it was.
  tap(kOnPopupOk);
  EXPECT_EQ(events, "btnPopupOk closed ");
}

}  // namespace
