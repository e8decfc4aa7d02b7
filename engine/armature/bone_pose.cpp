/*
 * Computes a bone's pose in three stateless steps: key frames are sampled at a time, the sample is
 * combined with the rest transform, and the result becomes a matrix.
 */
#include "engine/armature/bone_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sine.h"

namespace engine {
namespace {

float mix(float from, float to, float t) {
  return from + (to - from) * t;
}

}  // namespace

KeyFrame sampleKeys(const std::vector<KeyFrame>& keys, double frame) {
  // The last key frame at or before `frame`; the one after it is then strictly later.
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), frame,
                       [](double time, const KeyFrame& key) { return time < key.frame; });
  // An empty list would also arrive here and make front() undefined, so callers must pass at least
  // one key frame.
  if (after == keys.begin()) {
    return keys.front();
  }
  if (after == keys.end()) {
    return keys.back();
  }
  const KeyFrame& from = *(after - 1);
  const KeyFrame& to = *after;
  // The divisor is never zero, as `to` is strictly later than `from`. Between frames 10 and 20,
  // time 12.5 gives t = 0.25.
  const auto t = static_cast<float>((frame - from.frame) / (to.frame - from.frame));
  KeyFrame key;
  key.frame = from.frame;
  key.x = mix(from.x, to.x, t);
  key.y = mix(from.y, to.y, t);
  // Angles are mixed as plain numbers, not by the shortest way: halfway from 350 to 10 is 180.
  key.rotation = mix(from.rotation, to.rotation, t);
  key.scaleX = mix(from.scaleX, to.scaleX, t);
  key.scaleY = mix(from.scaleY, to.scaleY, t);
  key.opacity = mix(from.opacity, to.opacity, t);
  return key;
}

BoneTransform applyKeyFrame(const BoneTransform& rest, const KeyFrame& key) {
  return {rest.x + key.x, rest.y + key.y, rest.rotation + key.rotation, rest.scaleX * key.scaleX,
          rest.scaleY * key.scaleY};
}

Transform boneMatrix(const BoneTransform& transform) {
  float cosine = 1;
  float sine = 0;
  // An unrotated bone keeps exactly 1 and 0 and skips the sine work.
  if (transform.rotation != 0) {
    const Turn turn = turnOfDegrees(transform.rotation);
    cosine = static_cast<float>(turn.cosine);
    sine = static_cast<float>(turn.sine);
  }
  // Clockwise, the same convention as Node: a positive angle turns +x towards -y.
  return {cosine * transform.scaleX,
          -sine * transform.scaleX,
          sine * transform.scaleY,
          cosine * transform.scaleY,
          transform.x,
          transform.y};
}

}  // namespace engine
