// Picture files in and out. Decoding goes through the guarded reader (file_reading.h): SDL_image
// given the path would wait on a pipe or read /dev/zero until the memory ran out. Saving encodes
// in memory and writes through an OutputFile (output_file.h): SDL_image given the path reports
// no failed write, and a full disk would leave a truncated PNG under the asked name.
#pragma once

#include <optional>
#include <string>

#include "sdl/sdl_handles.h"

namespace sdl {

/// The decoded picture at file-system path `path`, or null (SDL's error, or the reader's
/// problem, in SDL_GetError()).
SurfaceHandle loadPictureFile(const std::string& path);

/// Saves `surface` as a PNG file at `path`; nothing when it worked, else why not.
std::optional<std::string> savePictureFile(SDL_Surface& surface, const std::string& path);

}  // namespace sdl
