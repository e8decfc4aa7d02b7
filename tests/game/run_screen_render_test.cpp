// The run screen drawn by the desktop's software renderer at 1280 x 720: the quality option
// changes the backgrounds behind the course, never the course in front of them. With
// PAWSPRINT_SCREENSHOT_DIR set, the frames are also saved there (for the documentation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "desktop/headless.h"
#include "engine/core/random.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "tests/game/run_fixture.h"
#include "tests/support/surface_pixel.h"

namespace {

class RunScreenRenderTest : public testing_support::RunScreenTest {
 protected:
  /// Draws the run screen of `quality` after `seconds` of its course and keeps the frame.
  void draw(int quality, double seconds) {
    build({.difficulty = 2, .quality = quality});
    advance(0.4);  // the opening curtain has gone
    game->stateForTesting().mActionState = pawsprint::run::ActionState::Running;
    game->mCharaNode->setPosition(320, 175);
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) {
      game->update(1.0f / 60);
    }
    engine::Director::instance().setView(
        std::make_unique<engine::View>("test", engine::Size{1280, 720}));
    canvas = desktop::OffscreenCanvas::create(1280, 720);
    ASSERT_NE(canvas, nullptr);
    canvas->renderer().drawScene(*engine::Director::instance().getView());
    if (const char* folder = std::getenv("PAWSPRINT_SCREENSHOT_DIR")) {
      canvas->renderer().saveScreenshot(std::string(folder) + "/run_quality" +
                                        std::to_string(quality) + ".png");
    }
  }

  /// The colour where a point of mLayerGame lands.
  engine::Color4 at(engine::Vec2 point) const {
    const engine::Vec2 window =
        engine::Director::instance().getView()->designToWindow(point + engine::Vec2{0, 192});
    return testing_support::surfacePixel(canvas->surface(), static_cast<int>(std::floor(window.x)),
                                         static_cast<int>(std::floor(window.y)));
  }

  std::unique_ptr<desktop::OffscreenCanvas> canvas;
};

TEST_F(RunScreenRenderTest, QualityChangesTheBackgroundsButNotTheCourse) {
  // A row across the sky below the status plate; and a row deep in the ground.
  auto row = [this](float y) {
    std::vector<engine::Color4> colours;
    for (float x = 0; x < 2048; x += 16) {
      colours.push_back(at({x, y}));
    }
    return colours;
  };
  engine::scriptRandom({0, 0, 9});  // morning sky, city
  draw(2, 1.5);                     // the first tall block in view
  const auto sky = row(800);
  const auto ground = row(40);
  engine::scriptRandom({0, 9});  // city
  draw(0, 1.5);
  EXPECT_NE(row(800), sky);
  EXPECT_EQ(row(40), ground);
  EXPECT_TRUE(std::ranges::all_of(ground, [](engine::Color4 c) { return c.a == 255; }));
}

}  // namespace
