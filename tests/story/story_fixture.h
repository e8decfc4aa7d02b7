// The story screens' test fixture: the game harness with stand-ins for the title, helpers that
// open the menu or a chapter as the screens hand over, and taps through the touch dispatcher.
#pragma once

#include <initializer_list>
#include <map>
#include <string_view>

#include "app/screen_table.h"
#include "engine/scene/director.h"
#include "engine/ui/widget.h"
#include "story/scene_story.h"
#include "story/scene_story2.h"
#include "tests/support/game_harness.h"

namespace story_testing {

/// Seconds a curtain moves.
inline constexpr double kCurtainSeconds = 0.3;
/// The middle of the screen: the page button takes every tap.
inline constexpr engine::Vec2 kScreenMiddle{1024, 768};

class StoryTest : public testing_support::GameHarness {
 protected:
  void SetUp() override;

  /// Earns exactly the trophies `ids` (the rest are cleared).
  void earnTrophies(std::initializer_list<int> ids);

  /// Builds the story menu and lets it arrive as a screen change does (one frame).
  pawsprint::SCENEStory& openMenu();
  /// Builds chapter `chapter`'s pages and lets them arrive, then waits for the curtain.
  pawsprint::SCENEStory2& openChapter(int chapter);

  /// The running screen layer as `Layer`, or nullptr.
  template <typename Layer>
  Layer* runningLayer() const;

  /// Taps the middle of the widget `name` below `root`.
  void tapWidget(const engine::Node& root, std::string_view name);
  /// Taps the page button; afterwards the turn's time runs from zero.
  void tapPage();
  /// Frames until the page button is enabled again; returns the seconds waited (at most 20).
  double waitForPageButton();
  /// A tap, then waits until the page button can be tapped again; the seconds it took.
  double turnPage();

  /// How often the effect `path` has been started since the audio calls were last cleared.
  int effectsPlayed(std::string_view path) const;

  /// How many times each stand-in screen has been opened.
  std::map<pawsprint::Screen, int> screensOpened;
  pawsprint::SCENEStory2* comic = nullptr;
};

template <typename Layer>
Layer* StoryTest::runningLayer() const {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) {
    return nullptr;
  }
  return dynamic_cast<Layer*>(scene->getChildren().front().get());
}

}  // namespace story_testing
