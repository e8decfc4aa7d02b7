// Geometry in design units: points, sizes, rectangles and 2D affine transforms.
// The design area is 2048 x 1536 with the origin at the bottom left; rotation is in degrees,
// clockwise, as the game states its turns.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
  constexpr Vec2& operator+=(Vec2 other) {
    x += other.x;
    y += other.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  /// Euclidean length, in the same units as the vector.
  float length() const { return std::hypot(x, y); }
};

struct Size {
  float width = 0;
  float height = 0;

  constexpr bool operator==(const Size&) const = default;
};

/// The design area every screen is laid out in; views scale it to the window.
inline constexpr Size kDesignSize{2048, 1536};

/// An axis-aligned rectangle: origin is its bottom-left corner.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : origin(x, y), size{width, height} {}

  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width / 2; }
  constexpr float midY() const { return origin.y + size.height / 2; }

  /// True when the point lies inside or on the border.
  constexpr bool containsPoint(Vec2 point) const {
    return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
  }
  /// True when the two rectangles overlap or touch.
  constexpr bool intersectsRect(const Rect& other) const {
    return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() ||
             other.maxY() < minY());
  }
  constexpr bool operator==(const Rect&) const = default;
};

/// The overlap of two rectangles; an empty one (zero size) where they do not overlap.
constexpr Rect intersection(const Rect& a, const Rect& b) {
  const float minX = std::max(a.minX(), b.minX());
  const float minY = std::max(a.minY(), b.minY());
  const float maxX = std::min(a.maxX(), b.maxX());
  const float maxY = std::min(a.maxY(), b.maxY());
  return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Transform identity() { return {}; }

  /// This transform applied after `inner` (inner first, then this).
  constexpr Transform operator*(const Transform& inner) const {
    return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }

  constexpr Vec2 apply(Vec2 point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
  }

  /// The axis-aligned box around the transformed rectangle.
  Rect apply(const Rect& rect) const {
    const Vec2 corners[] = {
        apply(Vec2{rect.minX(), rect.minY()}), apply(Vec2{rect.maxX(), rect.minY()}),
        apply(Vec2{rect.minX(), rect.maxY()}), apply(Vec2{rect.maxX(), rect.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
      minX = std::min(minX, corner.x);
      maxX = std::max(maxX, corner.x);
      minY = std::min(minY, corner.y);
      maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
  }

  /// The inverse; a degenerate transform (scale 0) maps everything to the translation's inverse.
  Transform inverse() const {
    const float determinant = a * d - b * c;
    if (determinant == 0) {
      return {0, 0, 0, 0, -tx, -ty};
    }
    const float inv = 1.0f / determinant;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }

  /// True when the transform keeps axis-aligned rectangles axis-aligned and unflipped in x/y order
  /// (no rotation or shear), so a renderer may draw it as a plain scaled copy.
  constexpr bool isAxisAligned() const { return b == 0 && c == 0; }
};

/// 8-bit colour without alpha, as the game names its tints.
struct Color3 {
  unsigned char r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3&) const = default;
};

/// 8-bit colour with alpha.
struct Color4 {
  unsigned char r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4&) const = default;
};

}  // namespace engine
