// Feeds arbitrary bytes to the armature reader, then plays every animation it found on a node and
// draws it, so posing and the bone chain run on broken data too. Beyond "no crash, no sanitizer
// report": an unusable file must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/armature/armature.h"
#include "engine/armature/armature_reader.h"
#include "engine/render/draw_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::ArmatureFileContent content = engine::readArmatureFile(bytes);
  if (!content.armature) {
    if (content.problems.empty()) {
      std::abort();  // an unusable file without a reason
    }
    return 0;
  }
  // Every bone that names a picture gets one, so drawing takes part without files.
  auto loaded = std::make_shared<engine::LoadedArmature>(
      *engine::LoadedArmature::make(std::move(*content.armature), false));
  static const auto picture =
      std::make_shared<const engine::Picture>("data/pic/part.png", engine::Size{16, 12});
  for (std::size_t i = 0; i < loaded->data.bones.size(); ++i) {
    if (!loaded->data.bones[i].picture.empty()) {
      loaded->pictures[i] = picture;
    }
  }
  const auto armature = engine::Armature::create(loaded);
  engine::DrawList list;
  for (const engine::AnimationData& animation : loaded->data.animations) {
    armature->play(animation.name);
    for (const float seconds : {0.0f, 1.0f / 60, 0.5f, 1.0f / 60, 1000.0f}) {
      armature->update(seconds);
      list.clear();
      armature->visit(list, engine::Transform::identity(), 1);
    }
    if (armature->getCurrentAnimationName() != animation.name) {
      std::abort();
    }
  }
  return 0;
}
