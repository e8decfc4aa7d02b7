// Reading back what the software renderer drew: the colour of one pixel of a 32-bit surface.
#pragma once

#include <SDL.h>

#include <cstring>

#include "engine/core/geometry.h"

namespace testing_support {

/// The colour of pixel (x, y) of `surface`, which must lie on it.
inline engine::Color4 surfacePixel(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const unsigned char*>(surface.pixels) + y * surface.pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + 4 * x, sizeof value);
  engine::Color4 colour;
  SDL_GetRGBA(value, surface.format, &colour.r, &colour.g, &colour.b, &colour.a);
  return colour;
}

}  // namespace testing_support
