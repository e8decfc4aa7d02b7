// The tutorial drawn by the desktop's software renderer at 1280 x 720: a page and a gesture
// picture really cover the course they stop. With PAWSPRINT_SCREENSHOT_DIR set, the frames are
// also saved there (for the documentation).
#include <gtest/gtest.h>

#include <string>

#include "core/common.h"
#include "engine/scene/director.h"
#include "game/tutorial/scene_tutorial.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"

namespace {

class TutorialRenderTest : public testing_support::GameHarness,
                           public testing::WithParamInterface<bool> {
 protected:
  /// The frame as it is now; saved as `name` when a screenshot folder is given.
  std::vector<unsigned char> draw(const std::string& name) {
    auto frame = testing_support::drawOffscreen(name + (GetParam() ? "-ja" : "-en") + ".png");
    EXPECT_FALSE(frame.empty());
    return frame;
  }

  static double changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    return testing_support::changedShare(a, b);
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
