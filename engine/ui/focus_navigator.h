// Keyboard and gamepad focus over the widgets of the running scene. The focus rests on a
// pressable widget in reach (one a finger at its centre would reach first: nothing that takes
// touches lies over it), is drawn as a frame around it, moves with the directions and Tab, and a
// press is a touch at the widget's centre through the touch dispatcher, so every rule a finger
// meets (blockers, disabled buttons, a popup on top) holds for the keys too. A focused slider
// takes left and right as a drag of its ball.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Director;
class Node;
class Widget;
class FocusMark;

enum class NavigationKey { Up, Down, Left, Right, Next, Previous, Press, Back };

/// A pressable widget in reach and the point a press touches.
struct FocusTarget {
  Widget* widget = nullptr;
  Vec2 pressPoint;
};

class FocusNavigator {
 public:
  FocusNavigator();
  ~FocusNavigator();
  FocusNavigator(const FocusNavigator&) = delete;
  FocusNavigator& operator=(const FocusNavigator&) = delete;

  /// Acts on `key` in `director`'s running scene. False when the key is not the focus's to take:
  /// the screen takes gestures now, there is nothing to focus, or no way back is in reach; the
  /// host then does what the key did before (a gesture, the pause key).
  bool handle(Director& director, NavigationKey key);

  /// Once a frame: keeps the focus on a widget in reach (a popup opened over it, the screen
  /// changed) and the frame around it.
  void refresh(Director& director);

  /// Hides the frame until the next key (the mouse or a finger took over).
  void hide();

  /// The focused widget while the frame shows, else nullptr.
  Widget* focused() const;

  /// The pressable widgets in reach below `root`, in reading order (top row first, left first).
  static std::vector<FocusTarget> targetsInReach(Node& root);

 private:
  void focus(Node& root, const FocusTarget& target);
  void press(Director& director, const FocusTarget& target);
  void dragSlider(Director& director, const FocusTarget& target, int step);

  std::weak_ptr<Widget> focused_;
  std::weak_ptr<FocusMark> mark_;
  bool shown_ = false;
};

}  // namespace engine
