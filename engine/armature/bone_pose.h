// How an animation poses a bone: key frames sampled at a time, applied to the rest transform.
// Pure functions of the data, shared by the armature node and the fuzzer.
#pragma once

#include "engine/armature/armature_data.h"
#include "engine/core/geometry.h"

namespace engine {

/// The values of `keys` (rising frames, not empty) at `frame`: linear between two key frames; the
/// first key frame's values before it and the last one's after it.
KeyFrame sampleKeys(const std::vector<KeyFrame>& keys, double frame);

/// The bone's transform with a key frame's offsets: positions and rotation added, scales
/// multiplied.
BoneTransform applyKeyFrame(const BoneTransform& rest, const KeyFrame& key);

/// The matrix of a bone transform, from the bone's space to its parent's (as a node's: position,
/// then clockwise rotation, then scale).
Transform boneMatrix(const BoneTransform& transform);

}  // namespace engine
