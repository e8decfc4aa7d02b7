// The fixture of the shop's and the options' tests: the game harness with a stand-in title to
// return to, and helpers that open a screen as the title hands over to it and touch its widgets
// by their place on screen, as a player's finger would.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/scene/scene.h"
#include "engine/ui/widget.h"
#include "tests/support/game_harness.h"

namespace menu_screen_testing {

/// Seconds the opening curtain takes to clear the screen.
inline constexpr double kCurtainSeconds = 0.3;
/// Seconds from a Back press to the change of screen (curtain move plus hold).
inline constexpr double kLeaveSeconds = 0.6;
/// Seconds a popup or a list takes to unfold.
inline constexpr double kUnfoldSeconds = 0.2;

class MenuScreenTest : public testing_support::GameHarness {
 protected:
  void SetUp() override;

  /// Makes `scene` running as the title hands over (replaced at the start of a frame) and waits
  /// for its opening curtain to clear. Returns the screen layer, its only child.
  engine::Node& openScreen(std::shared_ptr<engine::Scene> scene);

  /// The world point in the middle of the widget `name` below `root`.
  engine::Vec2 middleOf(const engine::Node& root, std::string_view name);

  /// How often the effect `path` has been started since the audio calls were last cleared.
  int effectsPlayed(std::string_view path) const;

  /// Sets the language for the layouts and pictures loaded from now on.
  void setJapanese(bool japanese);

  /// How many times the stand-in title has been opened.
  int titlesOpened = 0;
};

}  // namespace menu_screen_testing
