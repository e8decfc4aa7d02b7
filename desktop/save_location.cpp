#include "desktop/save_location.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"

namespace desktop {

void forgetEmptyXdgDataHome() {
  if (const char* value = std::getenv("XDG_DATA_HOME"); value && *value == '\0') {
    unsetenv("XDG_DATA_HOME");
  }
}

std::string saveFolder(const std::string& requested) {
  std::string folder = requested;
  if (folder.empty()) {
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
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    engine::log(engine::LogLevel::Error, "save",
                "cannot make the save folder " + folder + ": " + error.message());
    return {};
  }
  return folder;
}

}  // namespace desktop
