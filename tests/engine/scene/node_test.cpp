#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_app.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

std::shared_ptr<Node> named(const std::string& name, int tag = Node::kInvalidTag) {
  auto node = Node::create();
  node->setName(name);
  node->setTag(tag);
  return node;
}

std::string childNames(const Node& parent) {
  std::string names;
  for (const auto& child : parent.getChildren()) {
    names += child->getName();
  }
  return names;
}

TEST(NodeTree, ChildrenAreOrderedByZThenArrival) {
  auto parent = Node::create();
  parent->addChild(named("a"), 2);
  parent->addChild(named("b"), -1);
  parent->addChild(named("c"), 2);
  parent->addChild(named("d"), 0);
  parent->addChild(named("e"), -1);
  EXPECT_EQ(childNames(*parent), "bedac");
  parent->getChildByName("a")->setLocalZOrder(2);  // re-sorting moves it after its equals
  EXPECT_EQ(childNames(*parent), "bedca");
  engine::Director::instance().reset();
}

TEST(NodeTree, LookupAndRemovalByTagAndName) {
  auto parent = Node::create();
  parent->addChild(named("first", 7), 1);
  parent->addChild(named("second", 7), 0);
  parent->addChild(named("third", 9), 2, "renamed");
  EXPECT_EQ(parent->getChildByTag(7)->getName(), "second");  // drawing order decides
  EXPECT_EQ(parent->getChildByName("renamed")->getTag(), 9);
  EXPECT_EQ(parent->getChildByTag(42), nullptr);
  parent->removeChildByTag(7);
  EXPECT_EQ(childNames(*parent), "firstrenamed");
  parent->removeChildByName("renamed");
  parent->removeChildByName("nobody");
  EXPECT_EQ(childNames(*parent), "first");
  engine::Director::instance().reset();
}

TEST(NodeTree, ANodeHasOneParent) {
  auto first = Node::create();
  auto second = Node::create();
  auto child = Node::create();
  first->addChild(child);
  second->addChild(child);
  EXPECT_EQ(child->getParent(), first.get());
  EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST(NodeGeometry, WorldBoxOfARotatedScaledAnchoredGrandchild) {
  auto root = Node::create();
  root->setPosition(100, 50);
  root->setScale(2);

  auto parent = Node::create();
  parent->setContentSize({100, 100});
  parent->setAnchorPoint({0.5f, 0.5f});
  parent->setPosition(50, 50);  // centre at root (50, 50): world (200, 150)
  parent->setRotation(90);      // clockwise

  auto child = Node::create();
  child->setContentSize({40, 20});
  child->setAnchorPoint({0, 0});
  child->setPosition(60, 50);  // 10 right of the parent's centre
  child->setScale(1.5f, 1);
  Node* raw = child.get();
  parent->addChild(std::move(child));
  root->addChild(std::move(parent));

  // In the parent: x 60..120, y 50..70. The parent's centre is (50, 50); a quarter turn clockwise
  // maps an offset (dx, dy) to (dy, -dx): x 50+0..50+20, y 50-70..50-10, i.e. x 50..70, y -20..40.
  // In the root (scale 2, offset 100, 50): x 200..240, y 10..130.
  const Rect box = raw->getWorldBoundingBox();
  EXPECT_NEAR(box.minX(), 200, 1e-3);
  EXPECT_NEAR(box.maxX(), 240, 1e-3);
  EXPECT_NEAR(box.minY(), 10, 1e-3);
  EXPECT_NEAR(box.maxY(), 130, 1e-3);

  const Vec2 corner = raw->convertToWorldSpace({0, 0});
  EXPECT_NEAR(corner.x, 200, 1e-3);
  EXPECT_NEAR(corner.y, 130, 1e-3);
  const Vec2 back = raw->convertToNodeSpace(corner);
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
  engine::Director::instance().reset();
}

TEST(NodeGeometry, QuarterTurnsAreExactAndOtherAnglesAreNot) {
  // A quarter turn must leave the node exactly axis-aligned (it is drawn through the fast path
  // for unrotated pictures), however many turns it took to get there.
  struct Case {
    float degrees;
    float cosine;
    float sine;
  };
  const Case quarterTurns[] = {
      {90, 0, 1},
      {180, -1, 0},
      {270, 0, -1},
      {-90, 0, -1},
      {-180, -1, 0},
      {450, 0, 1},
      {720, 1, 0},
      {-630, 0, 1},
      {16776990, 0, -1},      // 186411 turns: the largest whole degrees a float holds exactly
      {754974720.0f, 1, 0},   // 90 * 2^23
      {3019898880.0f, 1, 0},  // 90 * 2^25, beyond whole-degree integers
  };
  for (const Case& c : quarterTurns) {
    SCOPED_TRACE(c.degrees);
    auto node = Node::create();
    node->setRotation(c.degrees);
    const engine::Transform& t = node->getNodeToParentTransform();
    EXPECT_EQ(t.a, c.cosine);
    EXPECT_EQ(t.b, -c.sine);
    EXPECT_EQ(t.c, c.sine);
    EXPECT_EQ(t.d, c.cosine);
  }
  for (const float degrees : {45.0f, 90.5f, -89.75f, 3.0f, 1000.0f}) {
    SCOPED_TRACE(degrees);
    auto node = Node::create();
    node->setRotation(degrees);
    const engine::Transform& t = node->getNodeToParentTransform();
    const double radians = degrees * 3.14159265358979 / 180;
    EXPECT_NEAR(t.a, std::cos(radians), 1e-3);
    EXPECT_NEAR(t.c, std::sin(radians), 1e-3);
  }
}

TEST(NodeGeometry, ALoopingTurnKeepsItsPrecisionAfterManyRounds) {
  // A rotation that has grown for minutes of a looping turn points where its angle within the
  // circle says, to float precision (a sine of the raw angle in radians would be off by degrees).
  auto grown = Node::create();
  grown->setRotation(360.0f * 5000 + 30.5f);
  auto fresh = Node::create();
  fresh->setRotation(30.5f);
  EXPECT_NEAR(grown->getNodeToParentTransform().a, fresh->getNodeToParentTransform().a, 1e-6);
  EXPECT_NEAR(grown->getNodeToParentTransform().c, fresh->getNodeToParentTransform().c, 1e-6);
  EXPECT_EQ(grown->getRotation(), 360.0f * 5000 + 30.5f);  // the angle itself is kept as set
}

class NodeDrawing : public testing_support::HeadlessApp {};

TEST_F(NodeDrawing, OpacityMultipliesIntoDescendantsButAColourLayersFillDoesNot) {
  engine::Scene& scene = runScene();
  auto invisibleBox = engine::LayerColor::create({255, 0, 0, 0}, 100, 100);
  auto faded = engine::LayerColor::create({0, 0, 255, 255}, 10, 10);
  faded->setOpacity(128);
  auto inner = engine::LayerColor::create({0, 255, 0, 255}, 5, 5);
  faded->addChild(std::move(inner));
  invisibleBox->addChild(std::move(faded));
  scene.addChild(std::move(invisibleBox));

  engine::DrawList list;
  engine::Director::instance().drawScene(list);
  ASSERT_EQ(list.commands().size(), 2u);  // the invisible fill draws nothing, its children do
  EXPECT_EQ(list.commands()[0].color.b, 255);
  EXPECT_EQ(list.commands()[0].color.a, 128);
  EXPECT_EQ(list.commands()[1].color.g, 255);
  EXPECT_EQ(list.commands()[1].color.a, 128);
}

TEST_F(NodeDrawing, HiddenNodesDrawNothingAndNegativeZDrawsBehindTheParent) {
  engine::Scene& scene = runScene();
  auto parent = engine::LayerColor::create({1, 0, 0, 255}, 10, 10);
  parent->addChild(engine::LayerColor::create({2, 0, 0, 255}, 10, 10), -1);
  parent->addChild(engine::LayerColor::create({3, 0, 0, 255}, 10, 10), 1);
  auto hidden = engine::LayerColor::create({4, 0, 0, 255}, 10, 10);
  hidden->setVisible(false);
  hidden->addChild(engine::LayerColor::create({5, 0, 0, 255}, 10, 10));
  parent->addChild(std::move(hidden), 2);
  scene.addChild(std::move(parent));

  engine::DrawList list;
  engine::Director::instance().drawScene(list);
  std::vector<int> order;
  for (const auto& command : list.commands()) {
    order.push_back(command.color.r);
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

}  // namespace
