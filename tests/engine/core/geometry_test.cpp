/*
 * Checks that rectangles sharing just an edge count as overlapping, and that an inverted transform
 * brings a point back to where it started.
 */
#include "engine/core/geometry.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Transform;
using engine::Vec2;

TEST(Rect, IntersectionCountsTouchingEdgesAndRejectsGaps) {
  const Rect box{0, 0, 10, 10};
  struct Case {
    Rect other;
    bool overlaps;
  };
  const Case cases[] = {
      {{5, 5, 10, 10}, true},     // overlapping corner
      {{10, 0, 5, 5}, true},      // touching right edge
      {{10.5f, 0, 5, 5}, false},  // gap on the right
      {{-5, -5, 4, 4}, false},    // below left
      {{2, 2, 2, 2}, true},       // inside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.intersectsRect(c.other), c.overlaps) << c.other.minX() << "," << c.other.minY();
    // Asked the other way round as well, because overlap must not depend on which rectangle is
    // asked.
    EXPECT_EQ(c.other.intersectsRect(box), c.overlaps);
  }
}

TEST(Transform, InverseUndoesACompositeTransform) {
  const Transform scale{2, 0, 0, 3, 0, 0};
  // The first four numbers give x' = a*x + c*y and y' = b*x + d*y, so (1, 0) goes to (0, -1).
  const Transform rotate{0, -1, 1, 0, 0, 0};  // 90 degrees clockwise
  const Transform move{1, 0, 0, 1, 100, -50};
  // The rightmost factor acts first. Moving last keeps the offset (100, -50) from being scaled or
  // turned.
  const Transform all = move * rotate * scale;
  const Vec2 point{7, -4};
  const Vec2 there = all.apply(point);
  const Vec2 back = all.inverse().apply(there);
  EXPECT_NEAR(back.x, point.x, 1e-4);
  EXPECT_NEAR(back.y, point.y, 1e-4);
  // scale first: (14, -12); clockwise quarter turn: (-12, -14); then the move.
  EXPECT_NEAR(there.x, 88, 1e-4);
  EXPECT_NEAR(there.y, -64, 1e-4);
}

}  // namespace
