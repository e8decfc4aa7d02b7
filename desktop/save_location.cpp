/*
 * Settles on one private folder for the player's files: the requested one, or else SDL's
 * preference folder. A failure is logged and gives an empty string.
 */
#include "desktop/save_location.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/store/private_file.h"

namespace desktop {

void forgetEmptyXdgDataHome() {
  if (const char* value = std::getenv("XDG_DATA_HOME"); value && *value == '\0') {
    unsetenv("XDG_DATA_HOME");
  }
}

std::string saveFolder(const std::string& requested) {
  std::string folder = requested;
  if (folder.empty()) {
    // Must come before `SDL_GetPrefPath`, which reads the variable.
    forgetEmptyXdgDataHome();
    const std::unique_ptr<char, decltype(&SDL_free)> path{SDL_GetPrefPath("", "pawsprint"),
                                                          &SDL_free};
    if (!path) {
      engine::log(engine::LogLevel::Error, "save",
                  std::string("no folder for the save file (") + SDL_GetError() +
                      "); set HOME or pass --save-dir DIR");
      return {};
    }
    folder = path.get();
  }
  // Callers append "/name" themselves, and SDL's path ends in '/'. "/tmp/saves//" becomes
  // "/tmp/saves", while "/" alone is kept.
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  // The player's files are private: every folder made here is 0700, like SDL's own.
  if (const auto problem = engine::makePrivateFolders(folder)) {
    engine::log(engine::LogLevel::Error, "save", "cannot make the save folder: " + *problem);
    return {};
  }
  return folder;
}

}  // namespace desktop
