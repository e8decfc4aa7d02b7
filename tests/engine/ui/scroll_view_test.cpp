#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/scroll_view.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::DrawCommand;
using engine::ScrollView;
using engine::Vec2;

// A 1000 x 400 view at y 800..1200 onto a 1000 x 1200 list. Shown from its top, the list's bottom
// hangs below the view on the screen (world y 0..400): btnRow at list y 100 lies there, clipped.
constexpr const char* kList = R"({
  "type": "panel", "size": [2048, 1536], "children": [
    { "type": "scrollView", "name": "list", "position": [0, 800], "size": [1000, 400],
      "innerSize": [1000, 1200], "children": [
        { "type": "image", "name": "imgFirstRow", "position": [0, 1100],
          "picture": "data/pic/row.png" },
        { "type": "button", "name": "btnRow", "position": [0, 100],
          "normal": "data/pic/row.png" } ] } ] })";

class ScrollViewTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writePicture("row.png", 200, 80);
    writeLayout("list.json", testing_support::layoutAround(kList));
    engine::Widget& root = show("list.json");
    view = engine::findWidgetByName<ScrollView>(root, "list");
    record(*engine::findWidgetByName(root, "btnRow"));
  }

  float innerY() const { return view->getInnerContainer()->getPositionY(); }

  ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, ClipsTouchesAndScrollsUnderTheFinger) {
  EXPECT_EQ(innerY(), -800);  // the top edge of the list on the top edge of the view
  tap({50, 140});             // on btnRow, but outside the view
  EXPECT_EQ(events, "");

  // Drag the list up by 700: btnRow comes to world y 800..880, inside the view.
  touchDown({500, 850});
  touchMove({500, 1150});
  touchMove({500, 1550});
  touchUp({500, 1550});
  EXPECT_EQ(innerY(), -100);
  tap({50, 840});
  EXPECT_EQ(events, "btnRow.began btnRow.ended ");
}

TEST_F(ScrollViewTest, DraggingAndJumpingStayWithinTheList) {
  struct Case {
    const char* name;
    std::function<void()> move;
    float innerY;
  };
  const Case cases[] = {
      {"dragged far up: bottom edge on the view's bottom",
       [this] {
         flick({500, 850}, {500, 3000});
       },
       0},
      {"dragged down from the top: stays at the top",
       [this] {
         flick({500, 1150}, {500, 820});
       },
       -800},
      {"dragged sideways: a vertical list does not move",
       [this] {
         flick({100, 1000}, {900, 1000});
       },
       -800},
      {"jump to the bottom", [this] { view->jumpToBottom(); }, 0},
      {"jump to 25 percent", [this] { view->jumpToPercentVertical(25); }, -600},
      {"jump to the top", [this] { view->jumpToTop(); }, -800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->jumpToTop();
    c.move();
    EXPECT_EQ(innerY(), c.innerY);
    EXPECT_EQ(view->getInnerContainer()->getPositionX(), 0);
  }
}

TEST_F(ScrollViewTest, ItsContentIsDrawnInsideOneClipOfTheView) {
  const auto commands = drawnCommands();
  std::vector<DrawCommand::Kind> kinds;
  for (const DrawCommand& command : commands) {
    kinds.push_back(command.kind);
  }
  using Kind = DrawCommand::Kind;
  EXPECT_EQ(kinds,
            (std::vector<Kind>{Kind::PushClip, Kind::Picture, Kind::Picture, Kind::PopClip}));
  EXPECT_EQ(commands[0].clip, (engine::Rect{0, 800, 1000, 400}));
  // The first row shows at the top of the view: list y 1100 is world y 1100.
  EXPECT_EQ(commands[1].transform.ty, 1100);
}

TEST_F(ScrollViewTest, AClipInsideAClipIsHandedOnNarrowed) {
  auto inner = engine::Panel::create({300, 300});
  inner->setClippingEnabled(true);
  inner->setPosition(900, 300);  // list space: world x 900..1200, y 300..600 at the top position
  inner->addChild(engine::Panel::create({10, 10}));
  view->getInnerContainer()->addChild(inner);
  std::vector<engine::Rect> clips;
  for (const DrawCommand& command : drawnCommands()) {
    if (command.kind == DrawCommand::Kind::PushClip) {
      clips.push_back(command.clip);
    }
  }
  // The inner panel lies wholly outside the view (world y 300..600 is below 800): no clip of it.
  EXPECT_EQ(clips, (std::vector<engine::Rect>{{0, 800, 1000, 400}}));
  view->jumpToBottom();  // now world x 900..1200, y 1100..1400
  clips.clear();
  for (const DrawCommand& command : drawnCommands()) {
    if (command.kind == DrawCommand::Kind::PushClip) {
      clips.push_back(command.clip);
    }
  }
  EXPECT_EQ(clips, (std::vector<engine::Rect>{{0, 800, 1000, 400}, {900, 1100, 100, 100}}));
}

}  // namespace
