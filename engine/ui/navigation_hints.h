// What a screen tells the keyboard and gamepad focus about itself: which widgets are its way back
// (Escape, the pad's B), which are its main action (where the focus starts) and whether its keys
// are gestures just now (a run in play) rather than moves of the focus. The screen layer of the
// running scene implements it.
#pragma once

#include <span>
#include <string_view>

namespace engine {

class NavigationHints {
 public:
  virtual ~NavigationHints() = default;

  /// Names of the widgets that take the screen back, the first choice first; the first one in
  /// reach is pressed.
  virtual std::span<const std::string_view> wayBackNames() const = 0;

  /// Names of the widgets the focus starts on, the first choice first (a popup's OK before the
  /// screen's START); when none is in reach it starts on the first widget in reading order.
  virtual std::span<const std::string_view> mainActionNames() const { return {}; }

  /// True while the keys stand for the screen's own gestures instead of moving the focus.
  virtual bool takesGestures() const { return false; }
};

}  // namespace engine
