/*
 * Both lookups scan linearly for an exact, case-sensitive match and return the first; a returned
 * pointer or index holds only while the vectors stay unchanged.
 */
#include "engine/armature/armature_data.h"

namespace engine {

const AnimationData* ArmatureData::findAnimation(std::string_view animationName) const {
  for (const AnimationData& animation : animations) {
    if (animation.name == animationName) {
      return &animation;
    }
  }
  return nullptr;
}

std::optional<std::size_t> ArmatureData::findBone(std::string_view boneName) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == boneName) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace engine
