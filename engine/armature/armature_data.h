// What an armature file holds, as plain values: bones with their rest transforms and named
// animations of key frames. Built by the reader, shared read-only by every armature node made from
// it. Times are in frames of the file's frame rate; angles in degrees, clockwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

/// A bone's transform in its parent bone's space (root bones: the armature's space).
struct BoneTransform {
  float x = 0;
  float y = 0;
  float rotation = 0;  // degrees, clockwise
  float scaleX = 1;
  float scaleY = 1;
};

struct BoneData {
  std::string name;
  /// Index of the parent in ArmatureData::bones (always lower than this bone's), or none.
  std::optional<std::size_t> parent;
  /// Asset path of the picture; empty when the bone draws nothing.
  std::string picture;
  Vec2 anchor{0.5f, 0.5f};
  BoneTransform rest;
  int z = 0;
};

/// One key frame: offsets on the rest transform and the picture's opacity.
struct KeyFrame {
  int frame = 0;
  float x = 0;  // added to the rest position
  float y = 0;
  float rotation = 0;  // added to the rest rotation
  float scaleX = 1;    // factors on the rest scale
  float scaleY = 1;
  float opacity = 255;  // 0-255
};

/// The key frames of one bone in one animation, in rising frame order (never empty).
struct Track {
  std::size_t bone = 0;
  std::vector<KeyFrame> keys;
};

struct AnimationData {
  std::string name;
  int duration = 0;  // frames
  bool loop = false;
  std::vector<Track> tracks;
};

struct ArmatureData {
  std::string name;
  double frameRate = 60;
  Size size;
  /// Parents come before their children.
  std::vector<BoneData> bones;
  std::vector<AnimationData> animations;

  /// The animation of that name, or nullptr.
  const AnimationData* findAnimation(std::string_view animationName) const;
  /// The index of the bone of that name, or none.
  std::optional<std::size_t> findBone(std::string_view boneName) const;
};

}  // namespace engine
