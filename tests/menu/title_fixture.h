// The title screen's test fixture: the game harness with a fixed calendar clock, stand-in scenes
// for the screens the title leads to, and helpers that open the title and press its widgets by
// their place on screen, as a player's finger would.
#pragma once

#include <ctime>
#include <map>
#include <string_view>

#include "app/screen_table.h"
#include "engine/ui/widget.h"
#include "menu/scene_main.h"
#include "tests/support/game_harness.h"

namespace menu_testing {

/// Seconds the opening curtain takes to clear the screen.
inline constexpr double kCurtainSeconds = 0.3;
/// Seconds a popup takes to unfold or fold.
inline constexpr double kPopupSeconds = 0.2;
/// Seconds a panel takes to slide.
inline constexpr double kSlideSeconds = 0.3;

/// Calendar seconds of noon local time on that date.
std::time_t localNoon(int year, int month, int day);

class TitleTest : public testing_support::GameHarness {
 protected:
  void SetUp() override;

  /// Moves the fixed clock to noon of that date.
  void setToday(int year, int month, int day);
  /// Makes today's login bonus paid already, so no login popup opens.
  void loginBonusTakenToday();

  /// Builds the title and makes it the running scene; `firstVisit` plays the title animation.
  pawsprint::SCENEMain& openTitle(bool firstVisit = false);
  /// openTitle, then waits for the opening curtain to clear.
  pawsprint::SCENEMain& openTitleAndSettle(bool firstVisit = false);

  /// The title's child of `menuBg` with `tag`, or nullptr.
  engine::Node* backgroundChild(int tag) const;
  /// Taps the popup of `tag`'s button `name` (the popup having unfolded).
  void tapPopupButton(int tag, std::string_view name);

  /// From the mode select to the equipment panel, slid in.
  void openEquipmentPanel();
  /// From the mode select through the equipment panel to the difficulty panel, slid in.
  void openDifficultyPanel();

  /// How often the effect `path` has been started since the audio calls were last cleared.
  int effectsPlayed(std::string_view path) const;

  /// True while the running scene is still the title's.
  bool onTitle() const;
  /// How many times each stand-in screen has been opened.
  std::map<pawsprint::Screen, int> screensOpened;

  pawsprint::SCENEMain* title = nullptr;

 private:
  engine::Scene* titleScene_ = nullptr;
  std::time_t now_ = 0;
};

}  // namespace menu_testing
