// The gamepads plugged in: each is opened through SDL's game-controller API when SDL reports it
// (at start and whenever one is plugged in) and closed when it goes, so its buttons and stick
// arrive as controller events for the input translator.
#pragma once

#include <SDL.h>

#include <map>

#include "sdl/sdl_handles.h"

namespace sdl {

class Gamepads {
 public:
  /// Opens or closes a pad on SDL's device-added and device-removed events; ignores the rest.
  void onEvent(const SDL_Event& event);

  /// How many pads are open.
  std::size_t count() const { return pads_.size(); }

 private:
  std::map<SDL_JoystickID, GameControllerHandle> pads_;
};

}  // namespace sdl
