// The sprites with no engine and no library, the lowest floor: the same picture, layout and
// motion blended by a plain C++ loop into a 1280 x 720 ARGB buffer, each sprite at its opacity
// (source-over, nearest pixel like SDL's software renderer); turned sprites are drawn by mapping
// each pixel of their bounding box back into the picture. Usage: plain_sprite_peer N FRAMES SEED
// [rotated]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "bench/peers/ball_picture.h"
#include "bench/peers/peer_common.h"
#include "bench/peers/sprite_layout.h"

namespace {

constexpr int kWidth = peers::kCanvasWidth;
constexpr int kHeight = peers::kCanvasHeight;
constexpr int kSize = peers::kBallSize;

// Source-over of one RGBA picture pixel at `opacity` (0-255) onto an ARGB pixel.
void blend(std::uint32_t& target, const unsigned char* source, int opacity) {
  const std::uint32_t alpha = (source[3] * static_cast<std::uint32_t>(opacity) + 127) / 255;
  if (alpha == 0) return;
  const std::uint32_t keep = 255 - alpha;
  const std::uint32_t r = (source[0] * alpha + ((target >> 16) & 0xff) * keep + 127) / 255;
  const std::uint32_t g = (source[1] * alpha + ((target >> 8) & 0xff) * keep + 127) / 255;
  const std::uint32_t b = (source[2] * alpha + (target & 0xff) * keep + 127) / 255;
  const std::uint32_t a = alpha + ((target >> 24) * keep + 127) / 255;
  target = (a << 24) | (r << 16) | (g << 8) | b;
}

class Canvas {
 public:
  Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight) {
    peers::paintBall(ball_.data(), 4 * kSize);
  }

  void clear() { std::fill(pixels_.begin(), pixels_.end(), 0xff000000u); }

  // The picture's top-left corner at (left, top), rows downwards.
  void draw(int left, int top, int opacity) {
    const int x0 = std::max(left, 0), x1 = std::min(left + kSize, kWidth);
    const int y0 = std::max(top, 0), y1 = std::min(top + kSize, kHeight);
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = &pixels_[static_cast<std::size_t>(y) * kWidth];
      const unsigned char* source = &ball_[static_cast<std::size_t>(4 * kSize * (y - top))];
      for (int x = x0; x < x1; ++x) {
        blend(row[x], source + 4 * (x - left), opacity);
      }
    }
  }

  // The picture turned clockwise by `degrees` about its centre (cx, cy).
  void drawTurned(float cx, float cy, int degrees, int opacity) {
    const float radians = static_cast<float>(degrees) * (std::numbers::pi_v<float> / 180.0f);
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float reach = kSize / 2.0f * (std::abs(cosine) + std::abs(sine));
    const int x0 = std::max(static_cast<int>(std::floor(cx - reach)), 0);
    const int x1 = std::min(static_cast<int>(std::ceil(cx + reach)), kWidth);
    const int y0 = std::max(static_cast<int>(std::floor(cy - reach)), 0);
    const int y1 = std::min(static_cast<int>(std::ceil(cy + reach)), kHeight);
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = &pixels_[static_cast<std::size_t>(y) * kWidth];
      const float dy = static_cast<float>(y) + 0.5f - cy;
      for (int x = x0; x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        // Back into the picture: turn the offset the other way.
        const int u = static_cast<int>(std::floor(cosine * dx + sine * dy + kSize / 2.0f));
        const int v = static_cast<int>(std::floor(-sine * dx + cosine * dy + kSize / 2.0f));
        if (u < 0 || u >= kSize || v < 0 || v >= kSize) continue;
        blend(row[x], &ball_[static_cast<std::size_t>(4 * (v * kSize + u))], opacity);
      }
    }
  }

  const std::uint32_t* pixels() const { return pixels_.data(); }

 private:
  std::vector<std::uint32_t> pixels_;
  std::array<unsigned char, 4 * kSize * kSize> ball_{};
};

}  // namespace

int main(int argc, char** argv) {
  const peers::Run run = peers::parseRun(argc, argv);
  Canvas canvas;
  std::vector<peers::SpriteState> movers = peers::layOutSprites(run);

  const double start = peers::now();
  for (int frame = 0; frame < run.frames; ++frame) {
    canvas.clear();
    for (peers::SpriteState& mover : movers) {
      peers::moveSprite(mover, run.rotated);
      // Design y grows upwards; the buffer's rows downwards.
      if (run.rotated) {
        canvas.drawTurned(static_cast<float>(mover.x), static_cast<float>(kHeight - mover.y),
                          mover.rotation, mover.opacity);
      } else {
        canvas.draw(mover.x - kSize / 2, kHeight - mover.y - kSize / 2, mover.opacity);
      }
    }
  }
  const double seconds = peers::now() - start;

  // Read the picture, so the drawing cannot be left out.
  [[maybe_unused]] volatile std::uint32_t centre =
      canvas.pixels()[kHeight / 2 * kWidth + kWidth / 2];
  peers::report(peers::spriteChecksum(movers), seconds, run.frames);
  return 0;
}
