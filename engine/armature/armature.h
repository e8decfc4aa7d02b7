// An armature node: a skeleton of bones from the data store, posed by one named animation at a
// time. It advances in its own scheduled step with the frame time, so the director's pause
// freezes it, and draws each bone's picture with the bone's whole transform chain.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/armature_data_store.h"
#include "engine/scene/node.h"

namespace engine {

class Armature;

/// One bone of an armature node, in its current pose.
class Bone {
 public:
  Bone(const Armature& armature, const BoneData& data, const Bone* parent, const Picture* picture)
      : armature_(&armature), data_(&data), parent_(parent), picture_(picture) {}

  const std::string& getName() const { return data_->name; }
  /// The parent bone, or nullptr for a root bone.
  const Bone* getParentBone() const { return parent_; }
  /// The picture drawn on the bone, or nullptr.
  const Picture* getPicture() const { return picture_; }

  /// The current transform in the parent bone's space (rest plus the animation's offsets).
  const BoneTransform& getTransform() const { return transform_; }
  /// The current opacity of the bone's own key frames, 0-255.
  float getOpacity() const { return opacity_; }
  /// Opacity with the parent bones' multiplied in, 0-1 (the armature node's own not included).
  float getDisplayedOpacity() const { return displayedOpacity_; }

  /// Bone space to the armature node's space, through the chain of parent bones.
  const Transform& getBoneToArmatureTransform() const { return toArmature_; }
  /// Bone space to world space: the bone chain, then the armature node's world transform.
  Transform getNodeToWorldTransform() const;
  /// The bone's origin in world space.
  Vec2 getWorldPosition() const;

 private:
  friend class Armature;

  const Armature* armature_;
  const BoneData* data_;
  const Bone* parent_;
  const Picture* picture_;
  BoneTransform transform_;
  float opacity_ = 255;
  float displayedOpacity_ = 1;
  Transform toArmature_;
};

class Armature : public Node {
 public:
  /// The armature of that name from the data store, anchored at its centre. An unknown name
  /// gives a diagnostic and an empty armature (no bones, size 0 x 0), never nullptr.
  static std::shared_ptr<Armature> create(std::string_view armatureName);
  /// An armature of already loaded data (nullptr gives an empty armature).
  static std::shared_ptr<Armature> create(std::shared_ptr<const LoadedArmature> armature);

  explicit Armature(std::shared_ptr<const LoadedArmature> armature);

  /// Starts the named animation from its first frame, posing the bones at once. Looping follows
  /// the data: a looping animation wraps at its end; a one-shot stops there and holds its last
  /// pose. An unknown name gives a diagnostic and changes nothing.
  void play(std::string_view animationName);
  /// Stops advancing; the bones keep their current pose and the animation stays current.
  void stop();
  /// True while an animation advances (false after stop() and at the end of a one-shot).
  bool isPlaying() const { return playing_; }
  /// The animation last played, or "" before any.
  const std::string& getCurrentAnimationName() const;
  /// The current time in the animation, in frames of the file's frame rate.
  double getCurrentFrame() const { return frame_; }

  /// The armature's name in its file, or "" for an empty armature.
  const std::string& getArmatureName() const;
  /// The bone of that name, or nullptr.
  const Bone* getBone(std::string_view boneName) const;
  /// Every bone, in file order.
  const std::vector<Bone>& getBones() const { return bones_; }

  /// Advances the current animation by `seconds` (the frame time).
  void update(float seconds) override;
  /// Schedules the per-frame step, also when the node comes back after a cleanup.
  void onEnter() override;

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  void applyPose();

  std::shared_ptr<const LoadedArmature> armature_;
  std::vector<Bone> bones_;
  const AnimationData* animation_ = nullptr;
  // The track of each bone in the current animation, or nullptr; sized once, so posing never
  // allocates.
  std::vector<const Track*> boneTracks_;
  double frame_ = 0;
  bool playing_ = false;
};

}  // namespace engine
