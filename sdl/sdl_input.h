// SDL events to what the engine hears: the mouse is touch 0, each finger of a touch screen a
// touch of its own, the wheel a scroll at the pointer. Keys and the gamepad's buttons and left
// stick become key inputs: the focus takes them in menus (routeKey), and where a screen takes
// gestures (a run) they become synthetic touches spread over a few frames (a flick, a tap) so
// that the game's own gesture rules decide what they mean. While a field takes typed text
// (engine::TextEntry), Backspace and Return edit and confirm it and Space is left to the text.
// Window events become the host's lifecycle actions. A pure translation: no window is needed to
// test it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/touch.h"
#include "engine/platform/view.h"
#include "engine/ui/focus_navigator.h"

namespace sdl {

/// A touch in design units, as Director::dispatchTouch takes it.
struct TouchInput {
  engine::TouchPhase phase = engine::TouchPhase::Began;
  int id = 0;
  engine::Vec2 location;
  bool operator==(const TouchInput&) const = default;
};

/// The gesture a key stands for where the screen takes gestures.
enum class KeyGesture { None, Tap, FlickUp, FlickDown, FlickLeft, FlickRight };

/// A key or a gamepad button: what it does to the focus, and its gesture in a run.
struct KeyInput {
  engine::NavigationKey key = engine::NavigationKey::Press;
  KeyGesture gesture = KeyGesture::None;
  bool operator==(const KeyInput&) const = default;
};

/// A turn of the mouse wheel over `location` (design units); positive notches turn away from
/// the player.
struct WheelInput {
  engine::Vec2 location;
  float notches = 0;
  bool operator==(const WheelInput&) const = default;
};

/// Typed text for the field that takes it (engine::TextEntry): composed UTF-8, Backspace or
/// Return. Never recorded: a replay carries no typed text.
struct TextInput {
  enum class Kind { Insert, Erase, Confirm };
  Kind kind = Kind::Insert;
  std::string text;
  bool operator==(const TextInput&) const = default;
};

/// What the host does for an event other than a touch.
enum class HostAction {
  EnterBackground,   // focus lost or minimised
  EnterForeground,   // focus or the window back
  PauseKey,          // Escape where no way back is in reach: the run's pause, if any
  ToggleFullscreen,  // F11, Alt+Enter
  Resized,           // the drawable size changed: refit the design area
  Quit,
};

using InputEvent = std::variant<TouchInput, HostAction, KeyInput, WheelInput, TextInput>;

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

/// The gamepad's left stick counts as pushed beyond this much of its travel, and as back at the
/// centre below the second figure (so a stick held near the edge does not repeat).
inline constexpr int kStickPushed = 16384;
inline constexpr int kStickCentred = 8000;

/// The synthetic touches of `gesture`, with touch id `id`, as frames from now.
std::vector<ScheduledInput> gestureTouches(KeyGesture gesture, int id);

/// What `key` does now in the director's running scene: the focus takes it (nothing more to
/// deliver), or it is the screen's gesture (its touches, on the first touch id nothing holds),
/// or, for a way back that is not in reach, the pause key.
std::vector<ScheduledInput> routeKey(engine::FocusNavigator& focus, const KeyInput& key);

class InputTranslator {
 public:
  /// The inputs that `event` stands for, in order.
  std::vector<ScheduledInput> translate(const SDL_Event& event, const WindowGeometry& window);

  /// True between EnterBackground and EnterForeground.
  bool inBackground() const { return background_; }

 private:
  void windowEvent(const SDL_WindowEvent& event, std::vector<ScheduledInput>& out);
  void mouseButton(const SDL_MouseButtonEvent& event, const WindowGeometry& window,
                   std::vector<ScheduledInput>& out);
  void mouseMotion(const SDL_MouseMotionEvent& event, const WindowGeometry& window,
                   std::vector<ScheduledInput>& out);
  void wheel(const SDL_MouseWheelEvent& event, const WindowGeometry& window,
             std::vector<ScheduledInput>& out);
  void fingerDown(const SDL_TouchFingerEvent& event, const WindowGeometry& window,
                  std::vector<ScheduledInput>& out);
  void fingerMovedOrUp(const SDL_TouchFingerEvent& event, const WindowGeometry& window,
                       std::vector<ScheduledInput>& out);
  void key(const SDL_KeyboardEvent& event, std::vector<ScheduledInput>& out);
  void padButton(const SDL_ControllerButtonEvent& event, std::vector<ScheduledInput>& out);
  void padAxis(const SDL_ControllerAxisEvent& event, std::vector<ScheduledInput>& out);
  void goBackground(std::vector<ScheduledInput>& out);
  void goForeground(std::vector<ScheduledInput>& out);
  bool mouseDown_ = false;
  engine::Vec2 mouseLocation_;
  // SDL's finger ids are large and sparse; the engine gets small ones, from 1 (0 is the mouse).
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, engine::Vec2> fingerLocations_;
  std::set<SDL_Keycode> keysHeld_;
  // The left stick's direction per pad and axis (-1, 0, 1) as last reported.
  std::map<std::pair<SDL_JoystickID, int>, int> stick_;

  bool background_ = false;
};

}  // namespace sdl
