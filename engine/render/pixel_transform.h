// The affine map from a draw command's local space to window pixels, which every renderer
// backend draws through.
#pragma once

#include "engine/core/geometry.h"

namespace engine {

/// Local units to pixels: x' = a*x + c*y + tx, y' = b*x + d*y + ty, with y growing downwards.
struct PixelTransform {
  float a, b, c, d, tx, ty;

  /// The command transform `t` (design units, y up) drawn `scaleX` x `scaleY` pixels per unit,
  /// with the design origin at pixel `origin`.
  static PixelTransform of(const Transform& t, float scaleX, float scaleY, Vec2 origin) {
    return {scaleX * t.a,
            -scaleY * t.b,
            scaleX * t.c,
            -scaleY * t.d,
            origin.x + scaleX * t.tx,
            origin.y - scaleY * t.ty};
  }
};

}  // namespace engine
