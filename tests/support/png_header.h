// The first bytes of a PNG file: enough for the engine to know a picture's size, so fixtures need
// no real image data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

/// A PNG signature and IHDR chunk for a picture of `width` x `height` pixels.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes += static_cast<char>((value >> shift) & 0xFF);
    }
  }
  bytes += std::string("\x08\x06\0\0\0", 5);
  return bytes;
}

/// Writes a picture file of that size at `path` (its folders made): all the engine reads of it
/// headless.
inline void writePictureHeader(const std::filesystem::path& path, std::uint32_t width,
                               std::uint32_t height) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << pngHeader(width, height);
}

}  // namespace testing_support
