// The engine's per-frame cost per node: N nodes in an 8-ary tree, each with three running
// actions (an eased move back and forth, a looping rotation, a scale back and forth), world
// transforms computed top-down every frame. A hand-written loop over the same work, on plain
// arrays, runs beside it as the yardstick.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/peers/tree_actions.h"
#include "engine/action/actions.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"

namespace {

// Both benchmarks advance by this same step in seconds, so one iteration is one frame of identical
// length on either side.
constexpr double kFrame = 1.0 / 60.0;

using peers::backAndForthMove;
using peers::pulse;
using peers::spin;

// Builds the tree breadth-first: node i's parent is node (i - 1) / 8.
void buildTree(engine::Scene& scene, int count) {
  // These are plain pointers for finding parents by index; each node itself is handed on to its
  // parent by addChild.
  std::vector<engine::Node*> nodes;
  nodes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto node = engine::Node::create();
    node->setContentSize({20, 20});
    // With the 20 x 20 size this puts the anchor at (10, 10), the same two tens HandWritten
    // subtracts when it places a node.
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(static_cast<float>(i % 97), static_cast<float>(i % 89));
    node->runAction(backAndForthMove());
    node->runAction(spin());
    node->runAction(pulse());
    // Taken before the move below, after which `node` can no longer be relied on to reach the
    // object.
    engine::Node* raw = node.get();
    // The parent's index is below i, so it is already in `nodes`: 1 to 8 hang from node 0, and 9
    // is the first under node 1.
    engine::Node& parent =
        i == 0 ? static_cast<engine::Node&>(scene) : *nodes[static_cast<std::size_t>((i - 1) / 8)];
    parent.addChild(std::move(node));
    nodes.push_back(raw);
  }
}

void EngineTree(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Director& director = engine::Director::instance();
  // The director is one shared instance, so each size starts by clearing it and ends the same way;
  // nothing carries over into the next run.
  director.reset();
  auto scene = engine::Scene::create();
  // Bound before the scene is moved into the director, because the tree is built and its
  // transforms updated through this reference.
  engine::Scene& root = *scene;
  director.runWithScene(std::move(scene));
  buildTree(root, count);
  for (auto _ : state) {
    director.mainLoop(kFrame);
    root.updateWorldTransforms(engine::Transform::identity());
    benchmark::DoNotOptimize(root.getChildren().front()->cachedWorldTransform());
  }
  // The rate is node updates per second, and the inversion turns it into seconds per node update:
  // 100 iterations over 1000 nodes in 10 ms give 1e-7 s, or 100 ns.
  state.counters["ns_per_node"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  director.reset();
}

// The same work written by hand: three timelines per node, eased, then transforms top-down.
struct PlainNode {
  // Index into the same array, or -1 for the root.
  int parent;
  float baseX, baseY;
  // Seconds into each loop; the move and the spin wrap at 2, the pulse at 1.
  double moveTime, spinTime, pulseTime;
  float x, y, rotation, scale;
  engine::Transform world;
};

double sineInOut(double t) {
  return -0.5 * (std::cos(std::numbers::pi * t) - 1);
}

void HandWritten(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<PlainNode> nodes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Values follow the field order: three clocks, x, y and rotation at zero, then a scale of 1.
    nodes[static_cast<std::size_t>(i)] = {i == 0 ? -1 : (i - 1) / 8,
                                          static_cast<float>(i % 97),
                                          static_cast<float>(i % 89),
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          1,
                                          {}};
  }
  for (auto _ : state) {
    for (PlainNode& node : nodes) {
      node.moveTime = std::fmod(node.moveTime + kFrame, 2.0);
      const double leg = node.moveTime < 1 ? node.moveTime : node.moveTime - 1;
      // The way back subtracts the eased distance from 40: at 0.5 s the offset is 20, at 1 s it is
      // 40, and at 1.5 s it is 20 again.
      const double offset = node.moveTime < 1 ? 40 * sineInOut(leg) : 40 - 40 * sineInOut(leg);
      node.x = node.baseX + static_cast<float>(offset);
      node.y = node.baseY;
      node.spinTime = std::fmod(node.spinTime + kFrame, 2.0);
      node.rotation = static_cast<float>(node.spinTime / 2.0 * 360);
      node.pulseTime = std::fmod(node.pulseTime + kFrame, 1.0);
      node.scale =
          static_cast<float>(node.pulseTime < 0.5 ? 1 + 0.2 * node.pulseTime / 0.5
                                                  : 1.2 - 0.2 * (node.pulseTime - 0.5) / 0.5);
    }
    // One forward pass is enough, since a parent sits earlier in the array and its world transform
    // is already this frame's.
    for (PlainNode& node : nodes) {
      const double radians = node.rotation * std::numbers::pi / 180.0;
      const auto cosine = static_cast<float>(std::cos(radians));
      const auto sine = static_cast<float>(std::sin(radians));
      engine::Transform local{
          cosine * node.scale, -sine * node.scale, sine * node.scale, cosine * node.scale, 0, 0};
      // Shifts the origin so that the turned and scaled centre (10, 10) lands on (x, y); with no
      // turn and scale 1 that is simply x - 10.
      local.tx = node.x - (local.a * 10 + local.c * 10);
      local.ty = node.y - (local.b * 10 + local.d * 10);
      node.world =
          node.parent < 0 ? local : nodes[static_cast<std::size_t>(node.parent)].world * local;
    }
    benchmark::DoNotOptimize(nodes.front().world);
  }
  state.counters["ns_per_node"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(EngineTree)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandWritten)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
