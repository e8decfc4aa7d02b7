#include "sdl/sdl_input.h"

namespace sdl {
namespace {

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

}  // namespace

int InputTranslator::nextKeyboardId() {
  int id = keyboard_gesture::kFirstId;
  while (fingerLocations_.contains(id)) {
    ++id;
  }
  return id;
}

void InputTranslator::flick(engine::Vec2 direction, std::vector<ScheduledInput>& out) {
  using namespace keyboard_gesture;
  const int id = nextKeyboardId();
  const engine::Vec2 start = kCentre - direction * (kFlickLength / 2);
  out.push_back({0, TouchInput{engine::TouchPhase::Began, id, start}});
  for (int move = 1; move <= kFlickMoves; ++move) {
    const float part = static_cast<float>(move) / kFlickMoves;
    const engine::Vec2 location = start + direction * (kFlickLength * part);
    out.push_back({move, TouchInput{engine::TouchPhase::Moved, id, location}});
  }
  out.push_back(
      {kFlickMoves, TouchInput{engine::TouchPhase::Ended, id, start + direction * kFlickLength}});
}

void InputTranslator::tap(std::vector<ScheduledInput>& out) {
  const int id = nextKeyboardId();
  out.push_back({0, TouchInput{engine::TouchPhase::Began, id, keyboard_gesture::kCentre}});
  out.push_back({1, TouchInput{engine::TouchPhase::Ended, id, keyboard_gesture::kCentre}});
}

void InputTranslator::goBackground(std::vector<ScheduledInput>& out) {
  if (background_) {
    return;
  }
  background_ = true;
  // A finger or button held as the window goes is never released here: cancel it, or the game
  // would wait for its end for ever.
  if (mouseDown_) {
    mouseDown_ = false;
    out.push_back({0, TouchInput{engine::TouchPhase::Cancelled, 0, mouseLocation_}});
  }
  for (const auto& [id, location] : fingerLocations_) {
    out.push_back({0, TouchInput{engine::TouchPhase::Cancelled, id, location}});
  }
  fingers_.clear();
  fingerLocations_.clear();
  keysHeld_.clear();
  out.push_back({0, HostAction::EnterBackground});
}

void InputTranslator::goForeground(std::vector<ScheduledInput>& out) {
  if (!background_) {
    return;
  }
  background_ = false;
  out.push_back({0, HostAction::EnterForeground});
}

std::vector<ScheduledInput> InputTranslator::translate(const SDL_Event& event,
                                                       const WindowGeometry& window) {
  std::vector<ScheduledInput> out;
  switch (event.type) {
    case SDL_QUIT:
      out.push_back({0, HostAction::Quit});
      break;

    case SDL_WINDOWEVENT:
      switch (event.window.event) {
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
      break;

    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also produce mouse events; their fingers are handled as fingers.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          mouseDown_ || !window.view) {
        break;
      }
      mouseDown_ = true;
      mouseLocation_ = mouseToDesign(static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y), window);
      out.push_back({0, TouchInput{engine::TouchPhase::Began, 0, mouseLocation_}});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_ || !window.view) {
        break;
      }
      mouseLocation_ = mouseToDesign(static_cast<float>(event.motion.x),
                                     static_cast<float>(event.motion.y), window);
      out.push_back({0, TouchInput{engine::TouchPhase::Moved, 0, mouseLocation_}});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_ || !window.view) {
        break;
      }
      mouseDown_ = false;
      mouseLocation_ = mouseToDesign(static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y), window);
      out.push_back({0, TouchInput{engine::TouchPhase::Ended, 0, mouseLocation_}});
      break;

    case SDL_FINGERDOWN: {
      if (!window.view || fingers_.contains(event.tfinger.fingerId)) {
        break;
      }
      int id = 1;
      while (fingerLocations_.contains(id)) {
        ++id;
      }
      const engine::Vec2 location = fingerToDesign(event.tfinger.x, event.tfinger.y, window);
      fingers_[event.tfinger.fingerId] = id;
      fingerLocations_[id] = location;
      out.push_back({0, TouchInput{engine::TouchPhase::Began, id, location}});
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto finger = fingers_.find(event.tfinger.fingerId);
      if (!window.view || finger == fingers_.end()) {
        break;
      }
      const int id = finger->second;
      const engine::Vec2 location = fingerToDesign(event.tfinger.x, event.tfinger.y, window);
      if (event.type == SDL_FINGERMOTION) {
        fingerLocations_[id] = location;
        out.push_back({0, TouchInput{engine::TouchPhase::Moved, id, location}});
      } else {
        fingers_.erase(finger);
        fingerLocations_.erase(id);
        out.push_back({0, TouchInput{engine::TouchPhase::Ended, id, location}});
      }
      break;
    }

    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      // A held key repeats; one press is one gesture.
      if (event.key.repeat != 0 || keysHeld_.contains(key)) {
        break;
      }
      keysHeld_.insert(key);
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      switch (key) {
        case SDLK_UP:
        case SDLK_SPACE:
          flick({0, 1}, out);
          break;
        case SDLK_DOWN:
          flick({0, -1}, out);
          break;
        case SDLK_RIGHT:
          flick({1, 0}, out);
          break;
        case SDLK_LEFT:
          flick({-1, 0}, out);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (alt) {
            out.push_back({0, HostAction::ToggleFullscreen});
          } else {
            tap(out);
          }
          break;
        case SDLK_ESCAPE:
          out.push_back({0, HostAction::PauseKey});
          break;
        case SDLK_F11:
          out.push_back({0, HostAction::ToggleFullscreen});
          break;
        default:
          break;
      }
      break;
    }
    case SDL_KEYUP:
      keysHeld_.erase(event.key.keysym.sym);
      break;

    default:
      break;
  }
  return out;
}

}  // namespace sdl
