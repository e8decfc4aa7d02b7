/*
 * Poses a tree of bones from shared armature data and draws their pictures. The constructor builds
 * the bones in data order and sets the rest pose; play picks an animation and gives each bone its
 * track, and update then advances the frame position and poses again. Posing stores each bone's
 * matrix and opacity relative to the armature, and draw and the bone queries read those results.
 * Bones, tracks and the current animation point into the loaded data, which armature_ keeps alive.
 */
#include "engine/armature/armature.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/bone_pose.h"
#include "engine/core/diagnostics.h"
#include "engine/render/draw_list.h"

namespace engine {
namespace {

// The name getters return references, so their empty result needs an object that outlives the
// call.
const std::string kNoName;

}  // namespace

Transform Bone::getNodeToWorldTransform() const {
  return armature_->getNodeToWorldTransform() * toArmature_;
}

Vec2 Bone::getWorldPosition() const {
  return getNodeToWorldTransform().apply(Vec2{0, 0});
}

std::shared_ptr<Armature> Armature::create(std::string_view armatureName) {
  auto armature = ArmatureDataStore::instance().findArmature(armatureName);
  if (!armature) {
    Diagnostics::instance().reportMissingFile(
        armatureName, "no armature of this name: register its file with the ArmatureDataStore");
  }
  // An unknown name still gives a node, not null: it has no bones and draws nothing.
  return create(std::move(armature));
}

std::shared_ptr<Armature> Armature::create(std::shared_ptr<const LoadedArmature> armature) {
  return std::make_shared<Armature>(std::move(armature));
}

Armature::Armature(std::shared_ptr<const LoadedArmature> armature)
    : armature_(std::move(armature)) {
  setAnchorPoint({0.5f, 0.5f});
  if (!armature_) {
    return;
  }
  const ArmatureData& data = armature_->data;
  setContentSize(data.size);
  bones_.reserve(data.bones.size());  // bones point at their parents: no reallocation after this
  for (std::size_t i = 0; i < data.bones.size(); ++i) {
    const BoneData& bone = data.bones[i];
    // A parent must come before its children in the data: only bones already built can be pointed
    // at here, and applyPose relies on the same order.
    const Bone* parent = bone.parent ? &bones_[*bone.parent] : nullptr;
    bones_.emplace_back(*this, bone, parent, armature_->pictures[i].get());
  }
  boneTracks_.resize(bones_.size(), nullptr);
  applyPose();
}

void Armature::play(std::string_view animationName) {
  const AnimationData* animation =
      armature_ ? armature_->data.findAnimation(animationName) : nullptr;
  // A wrong name leaves the current animation running untouched.
  if (!animation) {
    Diagnostics::instance().reportMissingFile(
        getArmatureName() + " animation " + std::string(animationName),
        "the armature has no animation of this name");
    return;
  }
  animation_ = animation;
  // Bones that the new animation does not move must lose their old track, so that they return to
  // the rest pose.
  std::fill(boneTracks_.begin(), boneTracks_.end(), nullptr);
  for (const Track& track : animation->tracks) {
    boneTracks_[track.bone] = &track;
  }
  frame_ = 0;
  playing_ = true;
  applyPose();
}

void Armature::stop() {
  // The pose and the current animation's name stay as they are; play starts again from frame 0.
  playing_ = false;
}

const std::string& Armature::getCurrentAnimationName() const {
  return animation_ ? animation_->name : kNoName;
}

const std::string& Armature::getArmatureName() const {
  return armature_ ? armature_->data.name : kNoName;
}

const Bone* Armature::getBone(std::string_view boneName) const {
  for (const Bone& bone : bones_) {
    if (bone.getName() == boneName) {
      return &bone;
    }
  }
  return nullptr;
}

void Armature::update(float seconds) {
  if (!playing_ || !animation_) {
    return;
  }
  // The position is in fractional frames: half a second at 24 frames per second adds 12.
  frame_ += static_cast<double>(seconds) * armature_->data.frameRate;
  const auto duration = static_cast<double>(animation_->duration);
  if (animation_->loop) {
    // The excess carries into the next round: 20.5 in a 20-frame loop becomes 0.5. A zero duration
    // is kept away from fmod, which would return NaN.
    frame_ = duration > 0 ? std::fmod(frame_, duration) : 0;
  } else if (frame_ >= duration) {
    // Stopping exactly on the end holds the final pose, however far the last step went past it.
    frame_ = duration;
    playing_ = false;
  }
  applyPose();
}

void Armature::onEnter() {
  scheduleUpdate();
  Node::onEnter();
}

void Armature::applyPose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones_[i];
    const BoneData& data = *bone.data_;
    if (const Track* track = boneTracks_[i]) {
      const KeyFrame key = sampleKeys(track->keys, frame_);
      bone.transform_ = applyKeyFrame(data.rest, key);
      bone.opacity_ = key.opacity;
    } else {
      bone.transform_ = data.rest;
      bone.opacity_ = 255;
    }
    const Transform local = boneMatrix(bone.transform_);
    const float own = bone.opacity_ / 255.0f;
    if (bone.parent_) {
      // The parent's matrix and opacity are already this frame's, because parents come earlier in
      // bones_. A bone at half opacity under a parent at half shows at a quarter.
      bone.toArmature_ = bone.parent_->toArmature_ * local;
      bone.displayedOpacity_ = bone.parent_->displayedOpacity_ * own;
    } else {
      bone.toArmature_ = local;
      bone.displayedOpacity_ = own;
    }
  }
}

void Armature::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  if (!armature_) {
    return;
  }
  const Color3 tint = getColor();
  // Drawing follows its own order, since the parent-first order of bones_ says nothing about which
  // picture lies on top.
  for (const std::size_t index : armature_->drawOrder) {
    const Bone& bone = bones_[index];
    const float alpha = opacity * bone.displayedOpacity_;
    if (!bone.picture_ || alpha <= 0) {
      continue;
    }
    const Size size = bone.picture_->size();
    // The picture's anchor point sits on the bone's origin.
    const Transform anchorOffset{
        1, 0, 0, 1, -bone.data_->anchor.x * size.width, -bone.data_->anchor.y * size.height};
    DrawCommand command;
    command.kind = DrawCommand::Kind::Picture;
    command.picture = bone.picture_;
    command.source = Rect{0, 0, size.width, size.height};
    command.size = size;
    command.transform = toWorld * bone.toArmature_ * anchorOffset;
    // The tint comes from the armature, the alpha from the bone. Adding 0.5 rounds to nearest: 0.5
    // becomes 128.
    command.color = {tint.r, tint.g, tint.b,
                     static_cast<unsigned char>(std::min(alpha, 1.0f) * 255.0f + 0.5f)};
    list.add(command);
  }
}

}  // namespace engine
