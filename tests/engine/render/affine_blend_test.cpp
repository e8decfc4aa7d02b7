// The turned-picture blend beside a plain double-precision bilinear blend of the same mapping:
// every frame pixel whose centre lands in the picture matches it within a rounding step or two,
// and every other pixel, inside the rectangle or around it, keeps its colour exactly.
#include "engine/render/affine_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFrameWidth = 48;
constexpr int kFrameHeight = 40;
// 7-bit weights and truncating mixes against exact arithmetic.
constexpr int kTolerance = 3;

// A premultiplied picture with every channel varying across it, a transparent corner and
// half-transparent stripes: a wrong weight, offset or edge rule shows.
std::vector<std::uint32_t> pictureOf(int width, int height, bool opaque) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int alpha = opaque ? 255 : (x + y < 2 ? 0 : (x % 3 == 1 ? 128 : 255));
      const auto channel = [alpha](int value) { return value % 256 * alpha / 255; };
      pixels[static_cast<std::size_t>(y * width + x)] =
          static_cast<std::uint32_t>(alpha) << 24 |
          static_cast<std::uint32_t>(channel(40 + 37 * x)) << 16 |
          static_cast<std::uint32_t>(channel(200 - 23 * y)) << 8 |
          static_cast<std::uint32_t>(channel(17 * x + 29 * y));
    }
  }
  return pixels;
}

std::uint32_t background(int x, int y) {
  return 0xff000000u | static_cast<std::uint32_t>(x * 5) << 16 |
         static_cast<std::uint32_t>(y * 6) << 8 | static_cast<std::uint32_t>((x + y) * 2);
}

int channelOf(std::uint32_t pixel, int channel) {
  return static_cast<int>((pixel >> (8 * channel)) & 0xff);
}

// What the blend should leave at a frame pixel, or nothing where its centre misses the picture
// (or sits so close to an edge that either answer is right).
std::optional<std::uint32_t> expected(const engine::SourcePixels& source,
                                      const engine::SourceMapping& m, int opacity, int x, int y) {
  const double cx = x + 0.5;
  const double cy = y + 0.5;
  const double u = m[0] * cx + m[1] * cy + m[2];
  const double v = m[3] * cx + m[4] * cy + m[5];
  constexpr double kEdge = 1e-6;
  const auto nearEdge = [](double p, double size) {
    return std::abs(p) < kEdge || std::abs(p - size) < kEdge;
  };
  if (nearEdge(u, source.width) || nearEdge(v, source.height)) return std::nullopt;
  const std::uint32_t under = background(x, y);
  if (u < 0 || u >= source.width || v < 0 || v >= source.height) return under;
  const double px = u - 0.5;
  const double py = v - 0.5;
  const int x0 = static_cast<int>(std::floor(px));
  const int y0 = static_cast<int>(std::floor(py));
  const double fx = px - x0;
  const double fy = py - y0;
  const auto at = [&](int sx, int sy, int channel) {
    sx = std::clamp(sx, 0, source.width - 1);
    sy = std::clamp(sy, 0, source.height - 1);
    return channelOf(source.pixels[sy * source.stride + sx], channel);
  };
  std::array<double, 4> colour{};
  for (int c = 0; c < 4; ++c) {
    const double top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
    const double bottom = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
    colour[static_cast<std::size_t>(c)] = (top * (1 - fy) + bottom * fy) * opacity / 255;
  }
  std::uint32_t result = 0;
  for (int c = 0; c < 4; ++c) {
    const double value =
        colour[static_cast<std::size_t>(c)] + channelOf(under, c) * (1 - colour[3] / 255);
    result |= static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << (8 * c);
  }
  return result;
}

bool near(std::uint32_t actual, std::uint32_t wanted) {
  for (int c = 0; c < 4; ++c) {
    if (std::abs(channelOf(actual, c) - channelOf(wanted, c)) > kTolerance) return false;
  }
  return true;
}

struct TurnCase {
  const char* name;
  int width;
  int height;
  double angle;  // degrees, about the picture's centre
  double scaleX;
  double scaleY;
  double shear;
  double centreX;  // where the picture's centre lands (frame pixels)
  double centreY;
  int opacity;
  bool opaque;
  // The rectangle blended into, inside the frame.
  int left = 0;
  int top = 0;
  int right = kFrameWidth;
  int bottom = kFrameHeight;
};

void PrintTo(const TurnCase& c, std::ostream* out) {
  *out << c.name;
}

// Frame pixels to source pixels: the inverse of scale, shear, then turn about the centres.
engine::SourceMapping mappingOf(const TurnCase& c) {
  const double turn = c.angle * 3.14159265358979323846 / 180;
  // Forward: source offset (s, t) from the picture's centre to frame offset.
  const double a = std::cos(turn) * c.scaleX;
  const double b = std::sin(turn) * c.scaleX;
  const double cc = -std::sin(turn) * c.scaleY + std::cos(turn) * c.shear;
  const double d = std::cos(turn) * c.scaleY + std::sin(turn) * c.shear;
  const double det = a * d - b * cc;
  const double ia = d / det;
  const double ic = -cc / det;
  const double ib = -b / det;
  const double id = a / det;
  return {ia, ic, c.width / 2.0 - ia * c.centreX - ic * c.centreY,
          ib, id, c.height / 2.0 - ib * c.centreX - id * c.centreY};
}

class AffineBlend : public testing::TestWithParam<TurnCase> {};

TEST_P(AffineBlend, MatchesAPlainBilinearBlendAndWritesNothingElse) {
  const TurnCase& c = GetParam();
  const std::vector<std::uint32_t> picture = pictureOf(c.width, c.height, c.opaque);
  const engine::SourcePixels source{picture.data(), c.width, c.height, c.width, c.opaque};
  const engine::SourceMapping mapping = mappingOf(c);
  std::vector<std::uint32_t> frame(kFrameWidth * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x)
      frame[static_cast<std::size_t>(y * kFrameWidth + x)] = background(x, y);
  }
  engine::blendAffine(source, mapping, c.opacity, frame.data(), kFrameWidth * 4, c.left, c.top,
                      c.right, c.bottom);
  int covered = 0;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const std::uint32_t actual = frame[static_cast<std::size_t>(y * kFrameWidth + x)];
      const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
      if (!inside) {
        ASSERT_EQ(actual, background(x, y))
            << "outside the rectangle at (" << x << ", " << y << ")";
        continue;
      }
      const auto wanted = expected(source, mapping, c.opacity, x, y);
      if (!wanted) continue;
      if (*wanted != background(x, y)) ++covered;
      EXPECT_TRUE(near(actual, *wanted))
          << "at (" << x << ", " << y << "): " << std::hex << actual << " not " << *wanted;
    }
  }
  EXPECT_GT(covered, 0) << "the case draws nothing to compare";
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, AffineBlend,
    testing::Values(
        TurnCase{"Turned30", 13, 9, 30, 1, 1, 0, 20.3, 18.7, 255, false},
        TurnCase{"Turned45Faded", 13, 9, 45, 1, 1, 0, 24.1, 20.2, 128, false},
        TurnCase{"QuarterTurnOpaque", 13, 9, 90, 1, 1, 0, 20.5, 20.5, 255, true},
        TurnCase{"OpaqueFaded", 13, 9, 200, 1, 1, 0, 22.2, 19.6, 77, true},
        TurnCase{"GrownAndTurned", 13, 9, 10, 3.1, 3.4, 0, 24.4, 20.1, 255, false},
        TurnCase{"ShrunkAndTurned", 40, 31, 70, 0.45, 0.6, 0, 23.3, 18.9, 200, false},
        TurnCase{"MirroredAndTurned", 13, 9, 160, -1.3, 1.1, 0, 21.7, 19.4, 255, false},
        TurnCase{"Sheared", 13, 9, 0, 1.2, 1, 0.8, 22.6, 20.3, 255, false},
        TurnCase{"OnePixel", 1, 1, 25, 6, 6, 0, 20.2, 20.9, 255, true},
        TurnCase{"OneRow", 7, 1, 15, 3, 5, 0, 20.2, 20.9, 255, false},
        TurnCase{"TwoByTwo", 2, 2, 33, 7, 7, 0, 21.1, 19.3, 180, false},
        TurnCase{"FaintestOpacity", 13, 9, 30, 2, 2, 0, 20.3, 18.7, 1, false},
        // Partly beyond the rectangle on every side: clipped rows and columns stay untouched.
        TurnCase{"ClippedToARectangle", 13, 9, 37, 2.5, 2.5, 0, 20.4, 19.8, 255, false, 12, 9, 31,
                 27},
        TurnCase{"OverTheFrameCorner", 13, 9, 120, 2, 2, 0, 1.3, 38.6, 255, false}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// A picture wider than fixed point reaches draws nothing rather than wrong pixels.
TEST(AffineBlendLimits, APictureTooWideDrawsNothing) {
  const int width = engine::kMostAffineSide + 1;
  const std::vector<std::uint32_t> picture(static_cast<std::size_t>(width), 0xffffffff);
  std::vector<std::uint32_t> frame(16 * 16, 0xff102030);
  engine::blendAffine({picture.data(), width, 1, width, true}, {width / 16.0, 0, 0, 0, 1.0 / 16, 0},
                      255, frame.data(), 16 * 4, 0, 0, 16, 16);
  EXPECT_TRUE(
      std::all_of(frame.begin(), frame.end(), [](std::uint32_t p) { return p == 0xff102030; }));
}

}  // namespace
