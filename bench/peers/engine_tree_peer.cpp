// Our engine's node update with the peers' layout: N nodes in an 8-ary tree laid out by the
// shared xorshift, three running actions each, world transforms top-down every frame. Prints
// the sum of every node's world origin (x + y) after the checksum frame, and the time per frame.
#include <vector>

#include "bench/peers/peer_common.h"
#include "bench/peers/tree_actions.h"
#include "engine/scene/director.h"

int main(int argc, char** argv) {
  const peers::Run run = peers::parseRun(argc, argv);
  engine::Director& director = engine::Director::instance();
  director.reset();
  auto scene = engine::Scene::create();
  engine::Scene& root = *scene;
  director.runWithScene(std::move(scene));

  // Breadth-first: node i's parent is node (i - 1) / 8.
  peers::Xorshift32 random(run.seed);
  std::vector<engine::Node*> nodes;
  nodes.reserve(static_cast<std::size_t>(run.count));
  for (int i = 0; i < run.count; ++i) {
    auto node = engine::Node::create();
    node->setContentSize({20, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    const int x = random.below(97);
    node->setPosition(static_cast<float>(x), static_cast<float>(random.below(89)));
    node->runAction(peers::backAndForthMove());
    node->runAction(peers::spin());
    node->runAction(peers::pulse());
    engine::Node* raw = node.get();
    engine::Node& parent =
        i == 0 ? static_cast<engine::Node&>(root) : *nodes[static_cast<std::size_t>((i - 1) / 8)];
    parent.addChild(std::move(node));
    nodes.push_back(raw);
  }

  // The checksum is taken once, on the way, off the clock.
  const auto sum = [&nodes] {
    double total = 0;
    for (const engine::Node* node : nodes) {
      total += static_cast<double>(node->cachedWorldTransform().tx) +
               static_cast<double>(node->cachedWorldTransform().ty);
    }
    return total;
  };
  const peers::Measure measure = peers::timeTreeFrames(
      run,
      [&] {
        director.mainLoop(peers::kFrame);
        root.updateWorldTransforms(engine::Transform::identity());
      },
      sum);
  peers::report(measure.checksum, measure.seconds, run.frames);
  director.reset();
  return 0;
}
