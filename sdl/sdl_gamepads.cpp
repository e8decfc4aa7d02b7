/*
 * Keeps a handle for each connected pad under its instance id, so that a removal event finds the
 * handle and erasing it closes the pad.
 */
#include "sdl/sdl_gamepads.h"

#include <string>

#include "engine/core/log.h"

namespace sdl {

void Gamepads::onEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // Added events carry the device index; removed ones the instance id.
    GameControllerHandle pad{SDL_GameControllerOpen(event.cdevice.which)};
    if (!pad) {
      engine::log(engine::LogLevel::Warning, "gamepad",
                  std::string("cannot open a gamepad: ") + SDL_GetError());
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
    const char* name = SDL_GameControllerName(pad.get());
    engine::log(engine::LogLevel::Info, "gamepad",
                std::string("connected: ") + (name ? name : "unnamed pad"));
    // Should the id already be present, the assignment closes the older handle; SDL counts opens,
    // so the pad stays open through the new one.
    pads_[id] = std::move(pad);
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    pads_.erase(event.cdevice.which);
  }
}

}  // namespace sdl
