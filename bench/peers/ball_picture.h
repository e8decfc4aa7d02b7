// The 64 x 64 picture every sprite program draws (the LÖVE peer paints the same one): a colour
// ramp inside a disc whose edge fades over one pixel, so blending has edges to work on.
#pragma once

#include <algorithm>
#include <cmath>

namespace peers {

inline constexpr int kBallSize = 64;

/// Paints the picture as RGBA bytes into rows `pitch` bytes apart.
inline void paintBall(unsigned char* pixels, int pitch) {
  for (int y = 0; y < kBallSize; ++y) {
    for (int x = 0; x < kBallSize; ++x) {
      unsigned char* pixel = pixels + y * pitch + 4 * x;
      const double distance = std::hypot(x - 31.5, y - 31.5);
      pixel[0] = static_cast<unsigned char>(4 * x);
      pixel[1] = static_cast<unsigned char>(4 * y);
      pixel[2] = 200;
      pixel[3] = static_cast<unsigned char>(std::clamp(32.0 - distance, 0.0, 1.0) * 255);
    }
  }
}

}  // namespace peers
