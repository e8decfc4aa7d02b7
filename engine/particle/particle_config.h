// What a particle file holds (docs/formats.md, section 3), as plain values with the format's
// defaults. Built by the plist reader, copied into each particle system made from it.
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace engine {

/// A colour with channels 0-1, as particle files give them.
struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  /// Limits of maxParticles: outside them the system is empty.
  static constexpr int kMinParticles = 1;
  static constexpr int kMaxParticles = 10000;

  std::string texture;         // asset path of the particle picture
  int maxParticles = 0;        // alive at most
  float lifetime = 0;          // seconds, > 0
  float lifetimeVariance = 0;  // seconds
  float emissionRate = 0;      // per second; the reader fills maxParticles / lifetime if absent
  float duration = -1;         // seconds of emission after start(); -1: until stop()
  float speed = 0;             // units per second
  float speedVariance = 0;
  float angle = 0;  // degrees, 0 = right, counter-clockwise
  float angleVariance = 0;
  Vec2 gravity;                 // units per second squared
  Vec2 sourcePosition;          // units, in the system's space: where particles start
  Vec2 sourcePositionVariance;  // units
  float startSize = 32;         // units (width of the drawn picture)
  float startSizeVariance = 0;
  float endSize = -1;  // -1: the start size throughout
  float endSizeVariance = 0;
  ParticleColor startColor;
  ParticleColor startColorVariance{0, 0, 0, 0};
  /// False when the file gives no end colour: each particle keeps its start colour then.
  bool hasEndColor = false;
  ParticleColor endColor;
  ParticleColor endColorVariance{0, 0, 0, 0};
  bool blendAdditive = false;

  /// The value of `duration` that means "until stop()".
  static constexpr float kUntilStopped = -1;
};

}  // namespace engine
