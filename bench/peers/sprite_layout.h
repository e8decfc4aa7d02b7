// The sprite workload every sprite program runs: where each sprite starts, how it moves and
// turns each frame (whole units and degrees, so every program lands on the same numbers), and
// the checksum of where they all are.
#pragma once

#include <vector>

#include "bench/peers/peer_common.h"

namespace peers {

inline constexpr int kCanvasWidth = 1280;
inline constexpr int kCanvasHeight = 720;
inline constexpr int kWrapMargin = 32;  // half a sprite: it wraps once fully off the edge

/// One sprite's centre (design units, y up), velocity per frame, rotation and opacity.
struct SpriteState {
  int x, y, vx, vy, rotation, opacity;
};

/// The sprites of `run`, laid out by the shared xorshift in the Lua peer's order.
inline std::vector<SpriteState> layOutSprites(const Run& run) {
  Xorshift32 random(run.seed);
  std::vector<SpriteState> sprites(static_cast<std::size_t>(run.count));
  for (SpriteState& sprite : sprites) {
    sprite.x = random.below(kCanvasWidth);
    sprite.y = random.below(kCanvasHeight);
    sprite.vx = random.below(9) - 4;
    sprite.vy = random.below(9) - 4;
    sprite.rotation = run.rotated ? random.below(360) : 0;
    sprite.opacity = 96 + random.below(160);
  }
  return sprites;
}

/// `value` moved back onto the canvas once it has left it by the margin.
inline int wrapAround(int value, int size) {
  if (value < -kWrapMargin) return value + size + 2 * kWrapMargin;
  if (value > size + kWrapMargin) return value - size - 2 * kWrapMargin;
  return value;
}

/// One frame's motion: the velocity, wrapped; three degrees of turn when turning.
inline void moveSprite(SpriteState& sprite, bool rotated) {
  sprite.x = wrapAround(sprite.x + sprite.vx, kCanvasWidth);
  sprite.y = wrapAround(sprite.y + sprite.vy, kCanvasHeight);
  if (rotated) sprite.rotation = (sprite.rotation + 3) % 360;
}

/// The sum of every sprite's x, y and rotation.
inline double spriteChecksum(const std::vector<SpriteState>& sprites) {
  double sum = 0;
  for (const SpriteState& sprite : sprites) sum += sprite.x + sprite.y + sprite.rotation;
  return sum;
}

}  // namespace peers
