// The turned-picture blend alone, for its instructions per drawn pixel under callgrind: the
// peers' 64 x 64 ball, premultiplied, turned to every angle and faded as the sprite benchmark
// does, blended 1,000 times a frame into a 1280 x 720 frame on one thread. Prints the pixels a
// frame covers (each turned ball covers its own area) and the time per frame; two lengths under
// scripts/callgrind-per-frame give one frame's instructions. Usage: turned_pixels FRAMES
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "bench/peers/ball_picture.h"
#include "engine/render/affine_blend.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSprites = 1000;
constexpr int kBall = peers::kBallSize;

std::vector<std::uint32_t> premultipliedBall() {
  std::vector<unsigned char> bytes(kBall * kBall * 4);
  peers::paintBall(bytes.data(), kBall * 4);
  std::vector<std::uint32_t> pixels(kBall * kBall);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const unsigned alpha = bytes[4 * i + 3];
    const auto scaled = [&](std::size_t channel) {
      return (bytes[4 * i + channel] * alpha + 127) / 255;
    };
    pixels[i] = alpha << 24 | scaled(0) << 16 | scaled(1) << 8 | scaled(2);
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: turned_pixels FRAMES\n");
    return 2;
  }
  const int frames = std::atoi(argv[1]);
  const std::vector<std::uint32_t> ball = premultipliedBall();
  const engine::SourcePixels source{ball.data(), kBall, kBall, kBall, false};
  std::vector<std::uint32_t> frame(kWidth * kHeight, 0xff000000);
  // The ball's half diagonal: the bounding box of every turn.
  const int reach = static_cast<int>(std::ceil(kBall * std::numbers::sqrt2 / 2));
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < kSprites; ++i) {
      const double turn = (i * 7 + f * 3) % 360 * std::numbers::pi / 180;
      const double c = std::cos(turn);
      const double s = std::sin(turn);
      // Centres spread over the frame the same way every run.
      const double x = reach + (i * 7919 % (kWidth - 2 * reach)) + 0.25;
      const double y = reach + (i * 104729 % (kHeight - 2 * reach)) + 0.75;
      // Frame pixels to the ball's: turned back about its centre.
      const engine::SourceMapping mapping{c,  s, kBall / 2.0 - c * x - s * y,
                                          -s, c, kBall / 2.0 + s * x - c * y};
      const int left = static_cast<int>(x) - reach;
      const int top = static_cast<int>(y) - reach;
      engine::blendAffine(source, mapping, 96 + i % 160, frame.data(), kWidth * 4, left, top,
                          left + 2 * reach + 1, top + 2 * reach + 1);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("pixels_per_frame %d ms_per_frame %.4f check %08x\n", kSprites * kBall * kBall,
              frames > 0 ? seconds * 1000 / frames : 0.0, frame[kWidth * 360 + 640]);
  return 0;
}
