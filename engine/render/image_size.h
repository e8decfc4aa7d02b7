// Reads the pixel size of a PNG or JPEG file from its header without decoding the picture.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {

/// The width and height stored in a PNG (IHDR) or baseline/progressive JPEG (SOFn) file, or
/// nothing when the bytes are neither or are cut short.
std::optional<Size> readImageSize(std::string_view bytes);

}  // namespace engine
