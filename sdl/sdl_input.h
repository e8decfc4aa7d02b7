// SDL events to what the engine hears: the mouse is touch 0, each finger of a touch screen a
// touch of its own, and the keys the game knows become synthetic touches spread over a few frames
// (a flick, a tap) so that the game's own gesture rules decide what they mean. Window events
// become the host's lifecycle actions. A pure translation: no window is needed to test it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include "engine/input/touch.h"
#include "engine/platform/view.h"

namespace sdl {

/// A touch in design units, as Director::dispatchTouch takes it.
struct TouchInput {
  engine::TouchPhase phase = engine::TouchPhase::Began;
  int id = 0;
  engine::Vec2 location;
  bool operator==(const TouchInput&) const = default;
};

/// What the host does for an event other than a touch.
enum class HostAction {
  EnterBackground,   // focus lost or minimised
  EnterForeground,   // focus or the window back
  PauseKey,          // Escape: the game's pause button, if the game offers one
  ToggleFullscreen,  // F11, Alt+Enter
  Resized,           // the drawable size changed: refit the design area
  Quit,
};

using InputEvent = std::variant<TouchInput, HostAction>;

/// An input to act on `frameDelay` frames from now (0: before the next frame).
struct ScheduledInput {
  int frameDelay = 0;
  InputEvent event;
};

/// The window as input sees it: its size in SDL's window coordinates and the view, whose frame
/// size is the drawable size in pixels (larger than the window on high-density screens).
struct WindowGeometry {
  float windowWidth = 0;
  float windowHeight = 0;
  const engine::View* view = nullptr;
};

/// Where and how far the keyboard's synthetic gestures go, in design units.
namespace keyboard_gesture {
/// Centre of the design area, where every synthetic gesture is centred.
inline constexpr engine::Vec2 kCentre{1024, 768};
/// Length of a flick: beyond the largest threshold the options allow.
inline constexpr float kFlickLength = 900;
/// Moves in a flick, one per frame; the touch ends with the last one.
inline constexpr int kFlickMoves = 3;
/// Keyboard touches take the first finger id no finger holds, from this one on (the mouse is 0):
/// the game follows only its first few ids (the tutorial two, a run ten).
inline constexpr int kFirstId = 1;
}  // namespace keyboard_gesture

class InputTranslator {
 public:
  /// The inputs that `event` stands for, in order.
  std::vector<ScheduledInput> translate(const SDL_Event& event, const WindowGeometry& window);

  /// True between EnterBackground and EnterForeground.
  bool inBackground() const { return background_; }

 private:
  void flick(engine::Vec2 direction, std::vector<ScheduledInput>& out);
  void tap(std::vector<ScheduledInput>& out);
  void goBackground(std::vector<ScheduledInput>& out);
  void goForeground(std::vector<ScheduledInput>& out);
  int nextKeyboardId();

  bool mouseDown_ = false;
  engine::Vec2 mouseLocation_;
  // SDL's finger ids are large and sparse; the engine gets small ones, from 1 (0 is the mouse).
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, engine::Vec2> fingerLocations_;
  std::set<SDL_Keycode> keysHeld_;

  bool background_ = false;
};

}  // namespace sdl
