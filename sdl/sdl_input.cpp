/*
 * Turns SDL events into the game's own inputs, each with a step number that spreads a gesture over
 * time. translate() hands an event to one handler, which appends to a list; an ignored event
 * leaves the list empty. Mouse and fingers become touches in design coordinates, while keys, pad
 * buttons and the stick become KeyInput. routeKey() later offers such a key to the focus and
 * otherwise turns it into the touches of a tap or flick. The translator remembers what is held, so
 * that repeats are dropped and held touches can be cancelled when the window goes.
 */
#include "sdl/sdl_input.h"

#include <array>
#include <cstdlib>

#include "engine/input/text_entry.h"
#include "engine/scene/director.h"

namespace sdl {
namespace {

// Mouse positions come in window units, which on a high-density screen are larger than pixels.
// With a window 1000 units wide and a frame of 2000 pixels the factor is 2, so x = 300 becomes
// pixel 600. A window size of zero gives the factor 1 instead of a division by zero.
engine::Vec2 mouseToDesign(float x, float y, const WindowGeometry& window) {
  const engine::Size pixels = window.view->frameSize();
  const float toPixelsX = window.windowWidth > 0 ? pixels.width / window.windowWidth : 1;
  const float toPixelsY = window.windowHeight > 0 ? pixels.height / window.windowHeight : 1;
  return window.view->windowToDesign({x * toPixelsX, y * toPixelsY});
}

engine::Vec2 fingerToDesign(float x, float y, const WindowGeometry& window) {
  // Finger positions are fractions of the window.
  const engine::Size pixels = window.view->frameSize();
  return window.view->windowToDesign({x * pixels.width, y * pixels.height});
}

void flick(engine::Vec2 direction, int id, std::vector<ScheduledInput>& out) {
  using namespace keyboard_gesture;
  // Starting half a length before the centre puts the middle of the flick on kCentre.
  const engine::Vec2 start = kCentre - direction * (kFlickLength / 2);
  out.push_back({0, TouchInput{engine::TouchPhase::Began, id, start}});
  for (int move = 1; move <= kFlickMoves; ++move) {
    // The cast keeps the division from being a whole-number one, which would give 0 for each move
    // but the last. The last move has part 1 and lands exactly on the end point.
    const float part = static_cast<float>(move) / kFlickMoves;
    const engine::Vec2 location = start + direction * (kFlickLength * part);
    out.push_back({move, TouchInput{engine::TouchPhase::Moved, id, location}});
  }
  // The touch ends in the same step as the last move and at the same place, so lifting adds no
  // movement.
  out.push_back(
      {kFlickMoves, TouchInput{engine::TouchPhase::Ended, id, start + direction * kFlickLength}});
}

}  // namespace

// Builds the whole gesture at once, from Began to Ended, under the one touch id given; None yields
// an empty list.
std::vector<ScheduledInput> gestureTouches(KeyGesture gesture, int id) {
  std::vector<ScheduledInput> out;
  switch (gesture) {
    case KeyGesture::Tap:
      out.push_back({0, TouchInput{engine::TouchPhase::Began, id, keyboard_gesture::kCentre}});
      // The release comes one step after the press, so the two do not fall in the same step.
      out.push_back({1, TouchInput{engine::TouchPhase::Ended, id, keyboard_gesture::kCentre}});
      break;
    case KeyGesture::FlickUp:
      flick({0, 1}, id, out);
      break;
    case KeyGesture::FlickDown:
      flick({0, -1}, id, out);
      break;
    case KeyGesture::FlickLeft:
      flick({-1, 0}, id, out);
      break;
    case KeyGesture::FlickRight:
      flick({1, 0}, id, out);
      break;
    case KeyGesture::None:
      break;
  }
  return out;
}

// The focus has the first claim on a key, and a key it handles causes nothing else. Only an
// unhandled Back becomes the pause key, and other unhandled keys become touches.
std::vector<ScheduledInput> routeKey(engine::FocusNavigator& focus, const KeyInput& key) {
  engine::Director& director = engine::Director::instance();
  if (focus.handle(director, key.key)) {
    return {};
  }
  if (key.key == engine::NavigationKey::Back) {
    return {{0, HostAction::PauseKey}};
  }
  int id = keyboard_gesture::kFirstId;
  // Takes the first id from kFirstId upwards that is not in use, so that a second key pressed
  // while an earlier flick is still running gets a touch of its own.
  while (director.touchDispatcher().isActive(id)) {
    ++id;
  }
  return gestureTouches(key.gesture, id);
}

namespace {

// The keys that edit typed text rather than move the focus; true when `code` was one.
bool typingKey(SDL_Keycode code, bool alt, std::vector<ScheduledInput>& out) {
  switch (code) {
    case SDLK_BACKSPACE:
      out.push_back({0, TextInput{TextInput::Kind::Erase, {}}});
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Alt with Enter is not typing: returning false lets key() go on to its full-screen toggle.
      if (alt) {
        return false;
      }
      out.push_back({0, TextInput{TextInput::Kind::Confirm, {}}});
      return true;
    case SDLK_SPACE:
      // Claimed without output; otherwise the same press would both type a space and act as a
      // Press on the focus.
      return true;  // it arrives as text
    default:
      return false;
  }
}

/// What each gamepad button stands for: the keyboard's meanings, on the pad (B and Start are
/// both the way back).
struct PadButton {
  int button = SDL_CONTROLLER_BUTTON_INVALID;
  KeyInput input;
};
// Directions and A carry a gesture as well as a focus meaning, so they also work where the focus
// does not take them. Back and the shoulder buttons name no gesture and keep KeyInput's default.
constexpr std::array kPadButtons{
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_UP, {engine::NavigationKey::Up, KeyGesture::FlickUp}},
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_DOWN,
              {engine::NavigationKey::Down, KeyGesture::FlickDown}},
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_LEFT,
              {engine::NavigationKey::Left, KeyGesture::FlickLeft}},
    PadButton{SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              {engine::NavigationKey::Right, KeyGesture::FlickRight}},
    PadButton{SDL_CONTROLLER_BUTTON_A, {engine::NavigationKey::Press, KeyGesture::Tap}},
    PadButton{SDL_CONTROLLER_BUTTON_B, {engine::NavigationKey::Back}},
    PadButton{SDL_CONTROLLER_BUTTON_START, {engine::NavigationKey::Back}},
    PadButton{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {engine::NavigationKey::Previous}},
    PadButton{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {engine::NavigationKey::Next}},
};

}  // namespace

void InputTranslator::key(const SDL_KeyboardEvent& event, std::vector<ScheduledInput>& out) {
  using engine::NavigationKey;
  const SDL_Keycode code = event.keysym.sym;
  // A held key repeats; one press is one gesture.
  if (event.repeat != 0 || keysHeld_.contains(code)) {
    return;
  }
  // Remembered before typing is looked at, so a key that edits text counts as held too. It is
  // forgotten on key-up or when the window goes to the background.
  keysHeld_.insert(code);
  const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  const bool shift = (event.keysym.mod & KMOD_SHIFT) != 0;
  // Keys that typingKey() does not claim, such as the arrows and Tab, go on to the switch below
  // and still move the focus during typing.
  if (engine::TextEntry::instance().active() && typingKey(code, alt, out)) {
    return;
  }
  switch (code) {
    case SDLK_UP:
      out.push_back({0, KeyInput{NavigationKey::Up, KeyGesture::FlickUp}});
      break;
    case SDLK_DOWN:
      out.push_back({0, KeyInput{NavigationKey::Down, KeyGesture::FlickDown}});
      break;
    case SDLK_RIGHT:
      out.push_back({0, KeyInput{NavigationKey::Right, KeyGesture::FlickRight}});
      break;
    case SDLK_LEFT:
      out.push_back({0, KeyInput{NavigationKey::Left, KeyGesture::FlickLeft}});
      break;
    case SDLK_TAB:
      out.push_back({0, KeyInput{shift ? NavigationKey::Previous : NavigationKey::Next}});
      break;
    case SDLK_SPACE:
      // Space and Enter both press the focused item, but where the focus does not take the key,
      // Space flicks up and Enter taps.
      out.push_back({0, KeyInput{NavigationKey::Press, KeyGesture::FlickUp}});
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) {
        out.push_back({0, HostAction::ToggleFullscreen});
      } else {
        out.push_back({0, KeyInput{NavigationKey::Press, KeyGesture::Tap}});
      }
      break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out.push_back({0, KeyInput{NavigationKey::Back}});
      break;
    case SDLK_F11:
      out.push_back({0, HostAction::ToggleFullscreen});
      break;
    default:
      break;
  }
}

void InputTranslator::padButton(const SDL_ControllerButtonEvent& event,
                                std::vector<ScheduledInput>& out) {
  // A button without an entry falls through the loop and produces nothing.
  for (const PadButton& pad : kPadButtons) {
    if (pad.button == event.button) {
      out.push_back({0, pad.input});
      return;
    }
  }
}

void InputTranslator::padAxis(const SDL_ControllerAxisEvent& event,
                              std::vector<ScheduledInput>& out) {
  using engine::NavigationKey;
  if (event.axis != SDL_CONTROLLER_AXIS_LEFTX && event.axis != SDL_CONTROLLER_AXIS_LEFTY) {
    return;
  }
  // State is kept per pad and per axis, so two pads, or the two directions of one stick, do not
  // disturb each other. A new entry starts at 0, which means centred.
  int& held = stick_[{event.which, event.axis}];
  const int value = event.value;
  // Two thresholds keep a trembling stick quiet. Between kStickCentred and kStickPushed `held`
  // stays as it is, so a push that sags a little and returns is not reported again; only a return
  // to the centre allows the same direction once more.
  if (std::abs(value) < kStickCentred) {
    held = 0;
    return;
  }
  const int pushed = value >= kStickPushed ? 1 : value <= -kStickPushed ? -1 : 0;
  if (pushed == 0 || pushed == held) {
    return;  // not far enough yet, or still the push already reported
  }
  // A swing straight from one side to the other is reported without passing the centre test, as 1
  // and -1 differ.
  held = pushed;
  // The stick's y grows downwards.
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    out.push_back({0, pushed > 0 ? KeyInput{NavigationKey::Right, KeyGesture::FlickRight}
                                 : KeyInput{NavigationKey::Left, KeyGesture::FlickLeft}});
  } else {
    out.push_back({0, pushed > 0 ? KeyInput{NavigationKey::Down, KeyGesture::FlickDown}
                                 : KeyInput{NavigationKey::Up, KeyGesture::FlickUp}});
  }
}

void InputTranslator::goBackground(std::vector<ScheduledInput>& out) {
  // Losing focus, being minimised and being hidden may all arrive for one departure; the flag lets
  // only the first of them through.
  if (background_) {
    return;
  }
  background_ = true;
  // A finger or button held as the window goes is never released here: cancel it, or the game
  // would wait for its end for ever.
  if (mouseDown_) {
    mouseDown_ = false;
    // A cancel has no position of its own, so the last one seen is used, which is why the handlers
    // store each location.
    out.push_back({0, TouchInput{engine::TouchPhase::Cancelled, 0, mouseLocation_}});
  }
  for (const auto& [id, location] : fingerLocations_) {
    out.push_back({0, TouchInput{engine::TouchPhase::Cancelled, id, location}});
  }
  // With the fingers forgotten, a late motion or release for one of them finds no entry and is
  // ignored.
  fingers_.clear();
  fingerLocations_.clear();
  // A key released while the window is away may send no key-up here; if it stayed in the set, its
  // next press would be taken for a repeat.
  keysHeld_.clear();
  // Sent after the cancels, so the touches are over before the game hears that it goes to the
  // background.
  out.push_back({0, HostAction::EnterBackground});
}

void InputTranslator::goForeground(std::vector<ScheduledInput>& out) {
  // Gaining focus and being restored can both follow one return, and a window may gain focus at
  // its start without having left; neither produces a second or stray EnterForeground.
  if (!background_) {
    return;
  }
  background_ = false;
  out.push_back({0, HostAction::EnterForeground});
}

void InputTranslator::windowEvent(const SDL_WindowEvent& event, std::vector<ScheduledInput>& out) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      goBackground(out);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      goForeground(out);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out.push_back({0, HostAction::Resized});
      break;
    default:
      break;
  }
}

void InputTranslator::mouseButton(const SDL_MouseButtonEvent& event, const WindowGeometry& window,
                                  std::vector<ScheduledInput>& out) {
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // Touch screens also produce mouse events; their fingers are handled as fingers.
  if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT || mouseDown_ == down ||
      !window.view) {
    // A press while already down, or a release while already up, changes nothing. This also
    // swallows the real release of a button whose touch goBackground() has cancelled.
    return;
  }
  mouseDown_ = down;
  mouseLocation_ = mouseToDesign(static_cast<float>(event.x), static_cast<float>(event.y), window);
  // The mouse uses touch id 0; fingers are numbered from 1, so the two cannot collide.
  out.push_back({0, TouchInput{down ? engine::TouchPhase::Began : engine::TouchPhase::Ended, 0,
                               mouseLocation_}});
}

void InputTranslator::mouseMotion(const SDL_MouseMotionEvent& event, const WindowGeometry& window,
                                  std::vector<ScheduledInput>& out) {
  // Moving without the button held yields nothing, since a touch exists only between press and
  // release.
  if (event.which == SDL_TOUCH_MOUSEID || !mouseDown_ || !window.view) {
    return;
  }
  mouseLocation_ = mouseToDesign(static_cast<float>(event.x), static_cast<float>(event.y), window);
  out.push_back({0, TouchInput{engine::TouchPhase::Moved, 0, mouseLocation_}});
}

void InputTranslator::fingerDown(const SDL_TouchFingerEvent& event, const WindowGeometry& window,
                                 std::vector<ScheduledInput>& out) {
  if (!window.view || fingers_.contains(event.fingerId)) {
    return;
  }
  // SDL's finger ids can be any large number, so each finger gets the lowest free small one: with
  // 1 and 3 on the screen, the next finger is 2.
  int id = 1;
  while (fingerLocations_.contains(id)) {
    ++id;
  }
  const engine::Vec2 location = fingerToDesign(event.x, event.y, window);
  // The two maps change together: fingers_ leads from SDL's id to ours, and fingerLocations_ keeps
  // the place that a cancel would need.
  fingers_[event.fingerId] = id;
  fingerLocations_[id] = location;
  out.push_back({0, TouchInput{engine::TouchPhase::Began, id, location}});
}

void InputTranslator::fingerMovedOrUp(const SDL_TouchFingerEvent& event,
                                      const WindowGeometry& window,
                                      std::vector<ScheduledInput>& out) {
  // A finger whose press was not taken in, or that was cancelled meanwhile, has no entry, so no
  // Moved or Ended goes out without its Began.
  const auto finger = fingers_.find(event.fingerId);
  if (!window.view || finger == fingers_.end()) {
    return;
  }
  // Copied out because the erase below invalidates the iterator, while the id is still needed
  // afterwards.
  const int id = finger->second;
  const engine::Vec2 location = fingerToDesign(event.x, event.y, window);
  if (event.type == SDL_FINGERMOTION) {
    fingerLocations_[id] = location;
    out.push_back({0, TouchInput{engine::TouchPhase::Moved, id, location}});
  } else {
    fingers_.erase(finger);
    fingerLocations_.erase(id);
    out.push_back({0, TouchInput{engine::TouchPhase::Ended, id, location}});
  }
}

void InputTranslator::wheel(const SDL_MouseWheelEvent& event, const WindowGeometry& window,
                            std::vector<ScheduledInput>& out) {
  if (event.which == SDL_TOUCH_MOUSEID || !window.view) {
    return;
  }
  float notches = event.preciseY;
  // With flipped scrolling SDL reports the opposite sign; negating it gives one meaning of up and
  // down whatever the system setting.
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
    notches = -notches;
  }
  // A purely sideways turn has no vertical part and is dropped.
  if (notches == 0) {
    return;
  }
  const engine::Vec2 at =
      mouseToDesign(static_cast<float>(event.mouseX), static_cast<float>(event.mouseY), window);
  out.push_back({0, WheelInput{at, notches}});
}

// The inputs come back in the order in which they must be delivered, as with the cancels before
// EnterBackground. Pointer events are ignored while `window` has no view, because their place
// cannot be converted.
std::vector<ScheduledInput> InputTranslator::translate(const SDL_Event& event,
                                                       const WindowGeometry& window) {
  std::vector<ScheduledInput> out;
  switch (event.type) {
    case SDL_QUIT:
      out.push_back({0, HostAction::Quit});
      break;
    case SDL_WINDOWEVENT:
      windowEvent(event.window, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(event.button, window, out);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(event.motion, window, out);
      break;
    case SDL_MOUSEWHEEL:
      wheel(event.wheel, window, out);
      break;
    case SDL_FINGERDOWN:
      fingerDown(event.tfinger, window, out);
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      fingerMovedOrUp(event.tfinger, window, out);
      break;
    case SDL_KEYDOWN:
      key(event.key, out);
      break;
    case SDL_KEYUP:
      // Releasing a key produces no input, as the whole gesture was made on the press; it only
      // allows the next press to count.
      keysHeld_.erase(event.key.keysym.sym);
      break;
    case SDL_TEXTINPUT:
      out.push_back({0, TextInput{TextInput::Kind::Insert, event.text.text}});
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      padButton(event.cbutton, out);
      break;
    case SDL_CONTROLLERAXISMOTION:
      padAxis(event.caxis, out);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Each axis has its own entry, so both go; otherwise the map would keep the state of pads
      // that are no longer there.
      stick_.erase({event.cdevice.which, SDL_CONTROLLER_AXIS_LEFTX});
      stick_.erase({event.cdevice.which, SDL_CONTROLLER_AXIS_LEFTY});
      break;
    default:
      break;
  }
  return out;
}

}  // namespace sdl
