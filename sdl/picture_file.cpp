/*
 * Encodes a surface to PNG in memory before the disk is touched, and decodes pictures from bytes
 * already read. Saving hands SDL_image a small stream that appends to a string, and only a
 * complete encoding goes on to the OutputFile. Loading leaves the reason for a failure in SDL's
 * error text.
 */
#include "sdl/picture_file.h"

#include <SDL_image.h>

#include "engine/core/file_reading.h"
#include "engine/core/output_file.h"
#include "engine/core/quoted_text.h"

namespace sdl {

namespace {

std::string& target(SDL_RWops* stream) {
  return *static_cast<std::string*>(stream->hidden.unknown.data1);
}

// An SDL stream that appends what is written to a string: libpng writes in order, and the
// encoder asks at most where it is.
SDL_RWops* appendingStream(std::string& bytes) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) {
    return nullptr;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &bytes;
  stream->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(target(self).size()); };
  stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    const auto end = static_cast<Sint64>(target(self).size());
    // Answers where the stream stands, which is always its end; a real move is refused with -1.
    return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? end : -1;
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    target(self).append(static_cast<const char*>(data), size * count);
    // SDL expects the number of whole objects here, not bytes.
    return count;
  };
  stream->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

}  // namespace

std::optional<std::string> savePictureFile(SDL_Surface& surface, const std::string& path) {
  std::string png;
  SDL_RWops* stream = appendingStream(png);
  // The 1 has SDL_image close the stream, failed or not, which frees it through the close function
  // above; the string is not touched by that.
  if (stream == nullptr || IMG_SavePNG_RW(&surface, stream, 1) != 0) {
    return "cannot encode " + engine::quotedPath(path) + " (" + SDL_GetError() + ")";
  }
  engine::OutputFile file(path);
  if (!file.write(png) || !file.finish()) {
    return file.problem();
  }
  return std::nullopt;
}

SurfaceHandle loadPictureFile(const std::string& path) {
  const engine::FileReading reading = engine::readRegularFile(path, engine::kLargestAssetFile);
  if (!reading.read()) {
    // The text goes through %s, so that a percent sign in it is not taken as a format.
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
