// A picture turned, scaled or sheared onto a frame, blended over it: for each row only the span
// whose pixel centres land inside the picture is visited (its ends found exactly in fixed point,
// not by testing pixels), each pixel sampled bilinearly (edges clamped) and blended with one
// opacity. Positions advance in 16.16 fixed point, four pixels at a time; at the picture's edges
// a sample's position and weight are clamped instead of its four pixels, so that every pixel is
// read straight from the picture with no test, and the next four pixels are read while the last
// four are mixed. pixman's general transformed path spends about a hundred instructions a pixel
// over the whole bounding box; this spends under fifty inside the shape only.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Premultiplied 0xAARRGGBB pixels of a picture (or a cell of one), rows `stride` pixels apart;
/// `opaque` when every pixel's alpha is 255.
struct SourcePixels {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool opaque = false;
};

/// The longest side (and stride) of a picture blendAffine draws: positions in it fit 16.16 fixed
/// point.
inline constexpr int kMostAffineSide = 32767;

/// Frame pixels (at their centres) to source pixels: u = m[0] x + m[1] y + m[2],
/// v = m[3] x + m[4] y + m[5].
using SourceMapping = std::array<double, 6>;

/// Blends `source` over the frame rows `top` to `bottom` and columns `left` to `right` (frame
/// coordinates; `frame` points at row 0, `pitch` bytes a row) through `mapping`, its pixels
/// scaled by `opacity` (0-255). Writes no pixel outside that rectangle. A picture larger than
/// kMostAffineSide draws nothing.
void blendAffine(const SourcePixels& source, const SourceMapping& mapping, int opacity,
                 std::uint32_t* frame, int pitch, int left, int top, int right, int bottom);

}  // namespace engine
