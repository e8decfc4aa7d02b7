#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Slider;
using engine::Vec2;

// A 600 x 40 bar from x 100 to 700 at y 100..140, starting at 70 percent.
constexpr const char* kSliders = R"({
  "type": "panel", "size": [2048, 1152], "children": [
    { "type": "slider", "name": "sliBgm", "position": [100, 100], "percent": 70,
      "bar": "data/pic/bar.png", "progress": "data/pic/progress.png",
      "ball": "data/pic/ball.png" } ] })";

class SliderTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writePicture("bar.png", 600, 40);
    writePicture("progress.png", 600, 20);
    writePicture("ball.png", 60, 60);
    writeLayout("sliders.json", testing_support::layoutAround(kSliders));
    slider = engine::findWidgetByName<Slider>(show("sliders.json"), "sliBgm");
    slider->addPercentChangedListener([this](Slider*, int percent) { seen.push_back(percent); });
  }

  Slider* slider = nullptr;
  std::vector<int> seen;
};

TEST_F(SliderTest, EveryChangeWhileDraggingReachesTheCallbackAndEndsBeyondTheBarClamp) {
  touchDown({250, 120});   // 25 %
  touchMove({250, 130});   // the same percent: no call
  touchMove({406, 120});   // 51 %
  touchMove({1900, 500});  // far right and off the bar: still dragging, 100
  touchMove({-50, 120});   // beyond the left end: 0
  touchUp({-50, 120});
  touchMove({400, 120});  // after the release nothing follows
  EXPECT_EQ(seen, (std::vector<int>{25, 51, 100, 0}));
  EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(SliderTest, SettingThePercentInCodeCallsNothingAndClamps) {
  slider->setPercent(130);
  EXPECT_EQ(slider->getPercent(), 100);
  slider->setPercent(-4);
  EXPECT_EQ(slider->getPercent(), 0);
  EXPECT_TRUE(seen.empty());
}

TEST_F(SliderTest, ProgressIsCutAtThePercentAndTheBallSitsThere) {
  const auto commands = drawnCommands();
  ASSERT_EQ(commands.size(), 3u);
  // Progress: 70 % of its 600 pixels, centred on the bar's height.
  EXPECT_EQ(commands[1].picture->path(), "data/pic/progress.png");
  EXPECT_EQ(commands[1].source, (engine::Rect{0, 0, 420, 20}));
  EXPECT_EQ(commands[1].size, (engine::Size{420, 20}));
  EXPECT_EQ((Vec2{commands[1].transform.tx, commands[1].transform.ty}), (Vec2{100, 110}));
  // Ball: centred at x 100 + 420, on the bar's middle (y 120).
  EXPECT_EQ(commands[2].picture->path(), "data/pic/ball.png");
  EXPECT_EQ((Vec2{commands[2].transform.tx, commands[2].transform.ty}), (Vec2{490, 90}));
}

}  // namespace
