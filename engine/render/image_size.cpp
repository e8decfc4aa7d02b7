/*
 * Tries the bytes as a PNG, then as a JPEG, and returns the first size found. PNG keeps its size
 * at fixed offsets, so one length check covers its reads; a JPEG is walked segment by segment
 * until a frame header turns up.
 */
#include "engine/render/image_size.h"

#include <cstdint>

namespace engine {
namespace {

// The caller must have checked that offset + count lies within the bytes.
std::uint32_t bigEndian(std::string_view bytes, std::size_t offset, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Without the cast, a byte above 0x7F could sign-extend over the higher bits. 0x01 0x2C gives
    // 300.
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

std::optional<Size> pngSize(std::string_view bytes) {
  // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
  constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const std::uint32_t width = bigEndian(bytes, 16, 4);
  const std::uint32_t height = bigEndian(bytes, 20, 4);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
    return std::nullopt;
  }
  return Size{static_cast<float>(width), static_cast<float>(height)};
}

std::optional<Size> jpegSize(std::string_view bytes) {
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xD8) {
    return std::nullopt;
  }
  std::size_t offset = 2;
  while (offset + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[offset]) != 0xFF) {
      return std::nullopt;
    }
    const auto marker = static_cast<unsigned char>(bytes[offset + 1]);
    if (marker == 0xFF) {  // fill byte
      ++offset;
      continue;
    }
    const std::uint32_t length = bigEndian(bytes, offset + 2, 2);
    // C4, C8 and CC fall in the same range but are not frame headers, so they are skipped like
    // other segments.
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // Length (2), precision (1), height (2), width (2).
      if (offset + 9 > bytes.size()) {
        return std::nullopt;
      }
      const std::uint32_t height = bigEndian(bytes, offset + 5, 2);
      const std::uint32_t width = bigEndian(bytes, offset + 7, 2);
      if (width == 0 || height == 0) {
        return std::nullopt;
      }
      return Size{static_cast<float>(width), static_cast<float>(height)};
    }
    if (length < 2) {
      return std::nullopt;
    }
    // The length counts its own two bytes but not the marker's two: a segment at offset 2 with
    // length 16 leads to offset 20.
    offset += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Size> readImageSize(std::string_view bytes) {
  if (auto size = pngSize(bytes)) {
    return size;
  }
  return jpegSize(bytes);
}

}  // namespace engine
