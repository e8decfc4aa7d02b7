// Field objects: enemies, spikes, blocks and fish on the ground segments, each a plain layer
// tagged with its kind that holds its picture and invisible hit boxes under fixed names.
#include "engine/armature/armature.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "game/run_stage.h"
#include "game/run_tables.h"

namespace pawsprint {
namespace {

// Builds the objects of a segment from the stage's rules for their kind, and clears them again.
// Each object is one layer that owns its picture, boxes and burst. The collision code finds the
// kind by the layer's tag and the parts by their names, so both must match what it looks up.
constexpr int kZObject = 2;
constexpr engine::Color4 kMainBoxColour{0, 0, 255, 0};
constexpr engine::Color4 kDamageBoxColour{255, 0, 0, 0};

std::shared_ptr<engine::LayerColor> makeHitBox(engine::Color4 colour, const run::Box& box,
                                               engine::Size pictureSize) {
  // A negative width stands for the whole picture: the box's own height is then ignored, but its
  // offset still applies.
  const bool whole = box.width < 0;
  auto layer = engine::LayerColor::create(colour, whole ? pictureSize.width : box.width,
                                          whole ? pictureSize.height : box.height);
  layer->setAnchorPoint({0, 0});
  layer->setPosition(box.x, box.y);
  return layer;
}

}  // namespace

engine::Node* RunStage::addFieldObject(int kind, engine::Node& segment, engine::Vec2 position) {
  if (kind < run::kFirstKind || kind > run::kLastKind) {
    return nullptr;
  }
  const run::ObjectKind& rules = mStage.kinds[run::kindIndex(kind)];
  auto object = engine::Layer::create();
  object->setAnchorPoint({0, 0});

  std::shared_ptr<engine::Node> picture;
  if (rules.armature) {
    auto enemy = engine::Armature::create(rules.picture);
    enemy->setAnchorPoint({0, 0});
    enemy->setPosition(0, rules.pictureY);
    enemy->play(rules.animation);
    // An armature's size comes from the rules, a sprite's from its picture. It must be set before
    // the boxes are made, since a whole-picture box copies it.
    object->setContentSize({rules.width, rules.height});
    picture = std::move(enemy);
  } else {
    auto sprite = engine::Sprite::create(rules.picture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, rules.pictureY);
    object->setContentSize(sprite->getContentSize());
    picture = std::move(sprite);
  }
  const engine::Size size = object->getContentSize();

  // The parts share one z order, so damageFirst changes only the order in which they are added.
  if (rules.damageFirst && rules.damage.exists()) {
    object->addChild(makeHitBox(kDamageBoxColour, rules.damage, size), kZObject, "HanteiObjDamage");
  }
  object->addChild(std::move(picture), kZObject, "PictureFieldObject");
  if (rules.main.exists()) {
    object->addChild(makeHitBox(kMainBoxColour, rules.main, size), kZObject, "HanteiObj");
  }
  if (!rules.damageFirst && rules.damage.exists()) {
    object->addChild(makeHitBox(kDamageBoxColour, rules.damage, size), kZObject, "HanteiObjDamage");
  }
  if (!rules.particle.empty()) {
    object->addChild(mParticleFiles.createStopped(rules.particle), kZObject, "ParticleFieldObject");
  }
  object->setScale(rules.scale);
  object->setPosition(position);

  // Taken before the move, which leaves object empty. The segment owns the layer, so the returned
  // pointer is only borrowed.
  engine::Node* added = object.get();
  segment.addChild(std::move(object), kZObject, kind);
  return added;
}

void RunStage::deleteFieldObject(engine::Node& segment) {
  // From the last child to the first; the ground (tag 1) stays.
  const auto& children = segment.getChildren();
  // Going backwards, a removal does not shift the children still to be visited; an empty list ends
  // the loop at once.
  for (std::size_t i = children.size(); i-- > 0;) {
    if (children[i]->getTag() != run::kTagGround) {
      segment.removeChild(children[i].get(), true);
    }
  }
}

}  // namespace pawsprint
