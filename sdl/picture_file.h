// Decoding a picture file of data/ through the guarded reader (file_reading.h): SDL_image given
// the path would wait on a pipe or read /dev/zero until the memory ran out.
#pragma once

#include <string>

#include "sdl/sdl_handles.h"

namespace sdl {

/// The decoded picture at file-system path `path`, or null (SDL's error, or the reader's
/// problem, in SDL_GetError()).
SurfaceHandle loadPictureFile(const std::string& path);

}  // namespace sdl
