// Field objects: the hit boxes of every kind where the collision step will find them, their
// children and order, and the removal of a segment's objects.
#include <gtest/gtest.h>

#include "engine/armature/armature.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/sprite.h"
#include "tests/game/run_fixture.h"

namespace {

// Builds each kind of field object through the run scene and compares its children, sizes, order
// and hit boxes with a table of expected values. Each table row pairs a kind with the rectangles
// that hitBoxInLayerGame must report, so the offsets inside the object and the position of its
// segment are checked together. The tests share the pattern of adding objects to a segment taken
// from mLayerObjectRoot and reading them back through the node tree. Deletion is tested on its
// own, and the table test also relies on it to clear the segment between kinds.
struct KindCase {
  // Passed to addFieldObject and expected back as the object's tag.
  int kind;
  std::vector<std::string> children;  // names in order
  // Empty when the kind must not have this box at all, which is checked as strictly as a wrong
  // rectangle.
  std::optional<engine::Rect> main;   // HanteiObj in mLayerGame coordinates
  std::optional<engine::Rect> damage;
};

// An object at (0, 150) on a segment at (370, 180): its origin is (370, 330).
const std::vector<KindCase> kKinds = {
    {2, {"PictureFieldObject", "HanteiObj"}, engine::Rect{390, 330, 70, 210}, std::nullopt},
    {3, {"PictureFieldObject", "HanteiObj"}, engine::Rect{390, 330, 70, 750}, std::nullopt},
    {4,
     {"PictureFieldObject", "HanteiObj", "HanteiObjDamage"},
     engine::Rect{495, 355, 50, 180},
     engine::Rect{430, 384, 90, 120}},
    {5, {"HanteiObjDamage", "PictureFieldObject"}, std::nullopt, engine::Rect{430, 384, 140, 946}},
    {6,
     {"PictureFieldObject", "HanteiObj", "ParticleFieldObject"},
     engine::Rect{395, 355, 180, 975},
     std::nullopt},
    {7,
     {"PictureFieldObject", "HanteiObj", "HanteiObjDamage", "ParticleFieldObject"},
     engine::Rect{395, 355, 180, 180},
     engine::Rect{395, 355, 4, 150}},
    // The fish's box is its full picture at its position, though it shows at 0.83 scale.
    {8, {"PictureFieldObject", "HanteiObj"}, engine::Rect{370, 330, 92, 72}, std::nullopt},
    {9,
     {"PictureFieldObject", "HanteiObj", "HanteiObjDamage"},
     engine::Rect{395, 355, 180, 180},
     engine::Rect{395, 355, 4, 150}},
};

using FieldObjectsTest = testing_support::RunScreenTest;

TEST_F(FieldObjectsTest, EveryKindHasItsBoxesWhereTheCollisionsLookForThem) {
  pawsprint::SCENEGame& run = build();
  engine::Node& segment = *run.mLayerObjectRoot[1];
  // The expected rectangles hold only for this position: kind 2's box starts at x 390, which is
  // 370 for the segment plus 20 inside the object.
  segment.setPosition(370, 180);
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    // Clears the previous kind's object, so one segment serves the whole table.
    run.deleteFieldObject(segment);
    engine::Node* object = run.addFieldObject(c.kind, segment, {0, 150});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getTag(), c.kind);
    EXPECT_EQ(object->getLocalZOrder(), 2);
    std::vector<std::string> names;
    for (const auto& child : object->getChildren()) {
      names.push_back(child->getName());
      EXPECT_EQ(child->getLocalZOrder(), 2);
    }
    EXPECT_EQ(names, c.children);
    for (const auto& [name, expected] :
         {std::pair{"HanteiObj", c.main}, std::pair{"HanteiObjDamage", c.damage}}) {
      const engine::Node* box = object->getChildByName(name);
      // Fails on a missing box and on an unexpected one. It must stop the test, because the
      // comparison below dereferences the expected value.
      ASSERT_EQ(box != nullptr, expected.has_value()) << name;
      if (box != nullptr) {
        EXPECT_EQ(run.hitBoxInLayerGame(*box), *expected) << name;
      }
    }
    // Applies to kinds 6 and 7. The particle child exists from the start but must not be emitting
    // yet; that it exists is already covered by the list of names.
    if (auto* particle = object->getChildByName<engine::ParticleSystem>("ParticleFieldObject")) {
      EXPECT_FALSE(particle->isActive());
    }
  }
}

TEST_F(FieldObjectsTest, PicturesSizesAndAnimations) {
  pawsprint::SCENEGame& run = build();
  engine::Node& segment = *run.mLayerObjectRoot[1];
  // The objects stay on the segment together, since nothing is deleted while these pointers are in
  // use.
  const engine::Node* enemy = run.addFieldObject(2, segment, {0, 150});
  const engine::Node* tall = run.addFieldObject(3, segment, {0, 150});
  const engine::Node* fish = run.addFieldObject(8, segment, {0, 150});
  const engine::Node* block = run.addFieldObject(7, segment, {0, 150});
  EXPECT_EQ(enemy->getContentSize(), (engine::Size{230, 230}));
  EXPECT_EQ(tall->getContentSize(), (engine::Size{230, 1000}));
  const auto* armature = enemy->getChildByName<engine::Armature>("PictureFieldObject");
  ASSERT_NE(armature, nullptr);
  EXPECT_EQ(armature->getCurrentAnimationName(), "EnemyNormal");
  EXPECT_EQ(armature->getPosition(), (engine::Vec2{0, 15}));
  EXPECT_EQ(tall->getChildByName<engine::Armature>("PictureFieldObject")->getCurrentAnimationName(),
            "EnemyNormalLong");
  EXPECT_FLOAT_EQ(fish->getScale(), 0.83f);
  // The content size ignores the scale, which is why the fish's hit box in the table is also 92 by
  // 72.
  EXPECT_EQ(fish->getContentSize(), (engine::Size{92, 72}));
  EXPECT_EQ(block->getContentSize(), block->getChildByName("PictureFieldObject")->getContentSize());
  // Kinds 1 and 10 lie just outside the table's range of 2 to 9 and must give null. Tag 1 belongs
  // to the ground.
  EXPECT_EQ(run.addFieldObject(1, segment, {0, 0}), nullptr);
  EXPECT_EQ(run.addFieldObject(10, segment, {0, 0}), nullptr);
}

TEST_F(FieldObjectsTest, DeletingRemovesEveryObjectButNeverTheGround) {
  pawsprint::SCENEGame& run = build();
  engine::Node& segment = *run.mLayerObjectRoot[2];
  for (const float x : {20.0f, 97.0f, 174.0f}) {
    run.addFieldObject(8, segment, {x, 160});
  }
  run.addFieldObject(5, segment, {490, 300});
  // The ground, three fish and one object of kind 5.
  ASSERT_EQ(segment.getChildrenCount(), 5u);
  run.deleteFieldObject(segment);
  ASSERT_EQ(segment.getChildrenCount(), 1u);
  EXPECT_EQ(segment.getChildren().front()->getTag(), 1);
  // Deleting again on a segment that holds just its ground must change nothing.
  run.deleteFieldObject(segment);
  EXPECT_EQ(segment.getChildrenCount(), 1u);
}

}  // namespace
