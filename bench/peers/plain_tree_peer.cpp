// The node update with no engine, our floor: the same tree, layout and timelines on plain arrays
// (the eased move, the rotation and the pulse in closed form from each timeline's clock), then
// world transforms top-down. Single precision like the engine's transforms, so sums agree.
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/peers/peer_common.h"

namespace {

// Maps (x, y) to (a x + c y + tx, b x + d y + ty); the defaults leave a point where it is.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// `outer` after `inner`.
Affine combine(const Affine& outer, const Affine& inner) {
  // The order of the arguments matters: the inner offset is turned and scaled by the outer matrix
  // before the outer offset is added.
  return {outer.a * inner.a + outer.c * inner.b,
          outer.b * inner.a + outer.d * inner.b,
          outer.a * inner.c + outer.c * inner.d,
          outer.b * inner.c + outer.d * inner.d,
          outer.a * inner.tx + outer.c * inner.ty + outer.tx,
          outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

struct PlainNode {
  int parent;
  float baseX, baseY;
  double moveTime, spinTime, pulseTime;  // each node keeps its own timelines, as actions do
  float x, y, rotation, scale;
  Affine world;
};

double sineInOut(double t) {
  return -0.5 * (std::cos(std::numbers::pi * t) - 1);
}

}  // namespace

int main(int argc, char** argv) {
  const peers::Run run = peers::parseRun(argc, argv);
  peers::Xorshift32 random(run.seed);
  std::vector<PlainNode> nodes(static_cast<std::size_t>(run.count));
  for (int i = 0; i < run.count; ++i) {
    PlainNode& node = nodes[static_cast<std::size_t>(i)];
    node.parent = i == 0 ? -1 : (i - 1) / 8;
    // x must be drawn before y, one after the other, because swapping the two draws would give a
    // different layout from the engine peer for the same seed.
    node.baseX = static_cast<float>(random.below(97));
    node.baseY = static_cast<float>(random.below(89));
    node.moveTime = node.spinTime = node.pulseTime = 0;
    node.x = node.baseX;
    node.y = node.baseY;
    node.rotation = 0;
    node.scale = 1;
  }

  // Adds the single-precision origins in double; it reads `world`, so it is valid only after a
  // step has filled it.
  const auto sum = [&nodes] {
    double total = 0;
    for (const PlainNode& node : nodes) {
      total += static_cast<double>(node.world.tx) + static_cast<double>(node.world.ty);
    }
    return total;
  };
  const peers::Measure measure = peers::timeTreeFrames(
      run,
      [&] {
        // At checksum frame 70 the move clock stands at 1.167 s, giving an offset of about 37.3;
        // the spin stands at 210 degrees and the pulse at about 1.067.
        for (PlainNode& node : nodes) {
          node.moveTime = std::fmod(node.moveTime + peers::kFrame, 2.0);
          node.spinTime = std::fmod(node.spinTime + peers::kFrame, 2.0);
          node.pulseTime = std::fmod(node.pulseTime + peers::kFrame, 1.0);
          const double move = node.moveTime;
          const double offset = move < 1 ? 40 * sineInOut(move) : 40 - 40 * sineInOut(move - 1);
          node.x = node.baseX + static_cast<float>(offset);
          node.rotation = static_cast<float>(node.spinTime / 2.0 * 360);
          const double pulse = node.pulseTime;
          // Linear up, then linear down: 0.25 s and 0.75 s both give 1.1.
          node.scale = static_cast<float>(pulse < 0.5 ? 1 + 0.2 * pulse / 0.5
                                                      : 1.2 - 0.2 * (pulse - 0.5) / 0.5);
        }
        for (PlainNode& node : nodes) {
          // Kept in float, unlike the double angle in HandWritten, because rounding here reaches
          // the printed checksum.
          const float radians = node.rotation * (std::numbers::pi_v<float> / 180.0f);
          const float cosine = std::cos(radians);
          const float sine = std::sin(radians);
          Affine local{cosine * node.scale,
                       -sine * node.scale,
                       sine * node.scale,
                       cosine * node.scale,
                       0,
                       0};
          // Moves the origin so that the centre (10, 10) of a 20-unit node ends up at (x, y) after
          // the turn and scale.
          local.tx = node.x - (local.a * 10 + local.c * 10);
          local.ty = node.y - (local.b * 10 + local.d * 10);
          // The parent's index is lower than the child's, so this loop has already refreshed its
          // world transform.
          node.world = node.parent < 0
                           ? local
                           : combine(nodes[static_cast<std::size_t>(node.parent)].world, local);
        }
      },
      sum);
  peers::report(measure.checksum, measure.seconds, run.frames);
  return 0;
}
