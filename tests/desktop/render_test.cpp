// The renderer through the showcase: pictures turned, scaled, anchored, mirrored and sheared land
// where the scene graph puts them, opacity and tints blend, a transparent colour layer hides
// nothing, a scroll view clips, and the no-border fit cuts the design area exactly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktop/showcase.h"
#include "engine/scene/director.h"
#include "tests/desktop/showcase_frame.h"

namespace {

using desktop_testing::nearColour;
using desktop_testing::ShowcaseFrame;
using namespace desktop::showcase_layout;

std::string describe(engine::Color4 colour) {
  return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
         std::to_string(colour.b) + ", " + std::to_string(colour.a) + ")";
}

// ---- Fixed points of the layout ---------------------------------------------------------------

struct PointCase {
  const char* what;
  engine::Vec2 point;  // design units
  engine::Color4 expected;
};

std::ostream& operator<<(std::ostream& out, const PointCase& c) {
  return out << c.what;
}

constexpr float kQuarter = kQuadrantsSize / 4;  // from a picture's centre to a quadrant's centre
constexpr engine::Color4 kGrey{128, 128, 128, 255};
constexpr engine::Color4 kTintedWhite{kTint.r, kTint.g, kTint.b, 255};
constexpr engine::Color4 kBlueOverWhite{127, 127, 255, 255};
constexpr engine::Vec2 kR = kRotatedCentre;
constexpr float kRq = kQuarter * kRotatedScale;
constexpr engine::Vec2 kA = kAnchoredCorner;
constexpr float kAq = kQuadrantsSize * kAnchoredScale;

class RenderedPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(RenderedPoints, ShowTheirColour) {
  const ShowcaseFrame frame(1280, 720);
  const PointCase& c = GetParam();
  const engine::Color4 actual = frame.at(c.point);
  EXPECT_TRUE(nearColour(actual, c.expected))
      << c.what << ": found " << describe(actual) << ", expected " << describe(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Showcase, RenderedPoints,
    ::testing::Values(
        // Turned a quarter clockwise: the picture's top-left (red) is now top-right.
        PointCase{"rotated, top right", kR + engine::Vec2{kRq, kRq}, kRed},
        PointCase{"rotated, bottom right", kR + engine::Vec2{kRq, -kRq}, kGreen},
        PointCase{"rotated, bottom left", kR + engine::Vec2{-kRq, -kRq}, kYellow},
        PointCase{"rotated, top left", kR + engine::Vec2{-kRq, kRq}, kBlue},
        // Scaled 3 times: 96 units from its centre is still inside, 100 is outside.
        PointCase{"rotated, inside its scaled edge", kR + engine::Vec2{94, kRq}, kRed},
        PointCase{"rotated, beyond its scaled edge", kR + engine::Vec2{100, kRq}, kBackground},
        // Anchored at its bottom-left corner: it starts exactly there and is twice as large.
        PointCase{"anchored, just inside its corner", kA + engine::Vec2{3, 3}, kBlue},
        PointCase{"anchored, just outside its corner", kA - engine::Vec2{3, 3}, kBackground},
        PointCase{"anchored, far corner", kA + engine::Vec2{kAq - 3, kAq - 3}, kGreen},
        PointCase{"anchored, beyond the far corner", kA + engine::Vec2{kAq + 3, kAq + 3},
                  kBackground},
        PointCase{"anchored at its top right", kTopRightAnchored - engine::Vec2{3, 3}, kGreen},
        PointCase{"beyond the top-right anchor", kTopRightAnchored + engine::Vec2{3, 3},
                  kBackground},
        // Opacity 128 of white over black, and a tint multiplied into white.
        PointCase{"half-faded white over black", kFadedCentre, kGrey},
        PointCase{"tinted white", kTintedCentre, kTintedWhite},
        // A colour layer of alpha 0 shows neither itself nor hides what lies beneath.
        PointCase{"beneath an invisible colour layer", kInvisibleLayerCorner + engine::Vec2{8, 8},
                  kGreen},
        PointCase{"colour layer of alpha 128", kTranslucentCorner + engine::Vec2{80, 80},
                  kBlueOverWhite},
        // The scroll view shows the top of its content and nothing outside its rectangle.
        PointCase{"scroll view, first stripe",
                  {kClip.midX(), kClip.maxY() - kStripeHeight / 2},
                  kStripeLight},
        PointCase{"scroll view, second stripe",
                  {kClip.midX(), kClip.maxY() - kStripeHeight * 1.5f},
                  kStripeDark},
        PointCase{"right of the scroll view", {kClip.maxX() + 20, kClip.midY()}, kBackground},
        PointCase{"below the scroll view", {kClip.midX(), kClip.minY() - 20}, kBackground},
        PointCase{"left of the scroll view", {kClip.minX() - 20, kClip.midY()}, kBackground}));

// ---- Points of nodes, wherever the scene graph puts them ----------------------------------------

struct NodeCase {
  const char* node;
  engine::Vec2 local;  // in the node's content units, y up
  engine::Color4 expected;
};

std::ostream& operator<<(std::ostream& out, const NodeCase& c) {
  return out << c.node << " at (" << c.local.x << ", " << c.local.y << ")";
}

class RenderedNodes : public ::testing::TestWithParam<NodeCase> {};

TEST_P(RenderedNodes, ShowTheQuadrantUnderTheirPoint) {
  const ShowcaseFrame frame(1280, 720);
  const NodeCase& c = GetParam();
  const engine::Color4 actual = frame.atNodePoint(frame.node(c.node), c.local);
  EXPECT_TRUE(nearColour(actual, c.expected))
      << c.node << ": found " << describe(actual) << ", expected " << describe(c.expected);
}

constexpr float kLow = kQuadrantsSize / 4;
constexpr float kHigh = kQuadrantsSize * 3 / 4;

INSTANTIATE_TEST_SUITE_P(
    Showcase, RenderedNodes,
    ::testing::Values(
        // Turned inside a parent stretched across: drawn as triangles.
        NodeCase{"Sheared", {kLow, kHigh}, kRed}, NodeCase{"Sheared", {kHigh, kHigh}, kGreen},
        NodeCase{"Sheared", {kLow, kLow}, kBlue}, NodeCase{"Sheared", {kHigh, kLow}, kYellow},
        // Mirrored left to right.
        NodeCase{"Flipped", {kLow, kHigh}, kGreen}, NodeCase{"Flipped", {kHigh, kLow}, kBlue},
        // The child of the invisible colour layer.
        NodeCase{"Carried", {kLow, kHigh}, kRed}, NodeCase{"Carried", {kHigh, kLow}, kYellow},
        NodeCase{"Rotated", {kLow, kHigh}, kRed}, NodeCase{"Anchored", {kHigh, kHigh}, kGreen}));

// ---- The no-border fit
// ----------------------------------------------------------------------------

struct FitCase {
  int width;
  int height;
  bool bandsShow;  // taller than 16:9: the strips beyond y = 192 and 1344 are on screen
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) {
  return out << c.width << "x" << c.height;
}

class NoBorderFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(NoBorderFit, CutsTheDesignAreaAtTheScreenEdges) {
  const FitCase& c = GetParam();
  const ShowcaseFrame frame(c.width, c.height);
  int bandPixels = 0;
  int edgePixelsInTopAndBottomRows = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const engine::Color4 colour = frame.pixel(x, y);
      bandPixels += nearColour(colour, kFrameBand) ? 1 : 0;
      if (y == 0 || y == c.height - 1) {
        edgePixelsInTopAndBottomRows += nearColour(colour, kBandEdge) ? 1 : 0;
      }
    }
  }
  if (c.bandsShow) {
    EXPECT_GT(bandPixels, 0);
    EXPECT_TRUE(nearColour(frame.pixel(c.width / 2, 0), kFrameBand));
  } else {
    // 16:9: not one pixel of the strips, and the lines just inside them fill the edge rows.
    EXPECT_EQ(bandPixels, 0);
    EXPECT_EQ(edgePixelsInTopAndBottomRows, 2 * c.width);
  }
  // Across the full width either way: the wider side never has bars.
  EXPECT_FALSE(nearColour(frame.pixel(0, c.height / 2), {0, 0, 0, 255}));
  EXPECT_FALSE(nearColour(frame.pixel(c.width - 1, c.height / 2), {0, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Showcase, NoBorderFit,
                         ::testing::Values(FitCase{1280, 720, false}, FitCase{1920, 1080, false},
                                           FitCase{1024, 768, true}, FitCase{1280, 800, true}));

TEST(NoBorderFit, KeepsItsFitWhenTheSizeChanges) {
  // A resize sets the view's frame size; drawing again must fit the new size the same way.
  ShowcaseFrame frame(1024, 768);
  ASSERT_TRUE(nearColour(frame.pixel(512, 0), kFrameBand));
  engine::View& view = *engine::Director::instance().getView();
  view.setFrameSize({1024, 576});  // 16:9 inside the same canvas
  frame.redraw();
  EXPECT_TRUE(nearColour(frame.pixel(512, 0), kBandEdge));
  EXPECT_TRUE(nearColour(frame.pixel(512, 575), kBandEdge));
  EXPECT_TRUE(nearColour(frame.pixel(512, 577), {0, 0, 0, 255}));  // beyond the new frame
}

}  // namespace
