// The tutorial drawn by the desktop's software renderer at 1280 x 720: a page and a gesture
// picture really cover the course they stop. With PAWSPRINT_SCREENSHOT_DIR set, the frames are
// also saved there (for the documentation).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/common.h"
#include "desktop/headless.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "game/tutorial/scene_tutorial.h"
#include "tests/support/game_harness.h"

namespace {

class TutorialRenderTest : public testing_support::GameHarness,
                           public testing::WithParamInterface<bool> {
 protected:
  /// The frame as it is now; saved as `name` when a screenshot folder is given.
  std::vector<unsigned char> draw(const std::string& name) {
    engine::Director::instance().setView(
        std::make_unique<engine::View>("test", engine::Size{1280, 720}));
    auto canvas = desktop::OffscreenCanvas::create(1280, 720);
    EXPECT_NE(canvas, nullptr);
    if (canvas == nullptr) {
      return {};
    }
    canvas->renderer().drawScene(*engine::Director::instance().getView());
    if (const char* folder = std::getenv("PAWSPRINT_SCREENSHOT_DIR")) {
      canvas->renderer().saveScreenshot(std::string(folder) + "/" + name +
                                        (GetParam() ? "-ja" : "-en") + ".png");
    }
    const SDL_Surface& surface = canvas->surface();
    const auto* pixels = static_cast<const unsigned char*>(surface.pixels);
    return {pixels, pixels + static_cast<std::size_t>(surface.pitch) * 720};
  }

  /// Share of the 4-byte pixels that differ between two frames.
  static double changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 4 <= a.size() && i + 4 <= b.size(); i += 4) {
      differing += std::memcmp(&a[i], &b[i], 4) != 0 ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(a.size() / 4);
  }
};

TEST_P(TutorialRenderTest, APageAndAGesturePictureCoverTheCourse) {
  pawsprint::Common::getInstance()->mLanguageJp = GetParam();
  auto scene = pawsprint::SCENETutorial::createScene();
  auto* tutorial = dynamic_cast<pawsprint::SCENETutorial*>(scene->getChildByName("SCENETutorial"));
  engine::Director::instance().runWithScene(std::move(scene));
  advance(0.3 + 3.0 + 0.4 + 1.5);
  const auto running = draw("tutorial-running");

  tutorial->showPopup(1);
  advance(0.5);  // unfolded
  const auto page = draw("tutorial-page");
  EXPECT_GT(changed(running, page), 0.25);

  tutorial->showPopup(5);
  advance(0.1);
  const auto nextPage = draw("tutorial-page5");
  EXPECT_GT(changed(page, nextPage), 0.01);  // the text changed, the panel did not
  EXPECT_LT(changed(page, nextPage), 0.25);

  tutorial->btnactPopupOk(nullptr, engine::TouchEventType::Ended);
  advance(0.5);
  tutorial->showTapAndFlick(0);
  advance(0.1);
  const auto lesson = draw("tutorial-lesson");
  EXPECT_GT(changed(running, lesson), 0.02);
  EXPECT_TRUE(engine::Director::instance().isPaused());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TutorialRenderTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
