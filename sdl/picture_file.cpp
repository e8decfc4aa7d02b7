#include "sdl/picture_file.h"

#include <SDL_image.h>

#include "engine/core/file_reading.h"

namespace sdl {

SurfaceHandle loadPictureFile(const std::string& path) {
  const engine::FileReading reading = engine::readRegularFile(path, engine::kLargestAssetFile);
  if (!reading.read()) {
    SDL_SetError("%s", reading.outcome == engine::FileReading::Outcome::Missing
                           ? "no such file"
                           : reading.problem.c_str());
    return nullptr;
  }
  // The bytes outlive the decoding, which copies the pixels out.
  return SurfaceHandle{IMG_Load_RW(
      SDL_RWFromConstMem(reading.bytes.data(), static_cast<int>(reading.bytes.size())), 1)};
}

}  // namespace sdl
