#include "engine/render/affine_blend.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Sample positions in 16.16 fixed point; bilinear weights in 7 bits, as the sums stay in 16 bits.
constexpr int kFixedShift = 16;
constexpr double kFixedOne = 1 << kFixedShift;
constexpr int kWeightBits = 7;

// Narrows the columns [first, end) to those whose centres x + 0.5 map inside [0, size) along one
// source axis, u = slope * (x + 0.5) + offset.
void narrow(double slope, double offset, double size, int& first, int& end) {
  constexpr double kFlat = 1e-12;
  if (std::abs(slope) < kFlat) {
    if (offset < 0 || offset >= size) end = first;
    return;
  }
  double low = (0 - offset) / slope;
  double high = (size - offset) / slope;
  if (slope < 0) std::swap(low, high);
  // Centres x + 0.5 inside [low, high).
  const double from = first;
  const double to = end;
  first = static_cast<int>(std::clamp(std::ceil(low - 0.5), from, to));
  end = static_cast<int>(std::clamp(std::ceil(high - 0.5), from, to));
}

// Where a fixed-point sample position falls: the upper-left of its four pixels (the pixel grid's
// centres at half-pixels) and the weights towards the right and lower ones.
struct Cell {
  int x;
  int y;
  int weightX;
  int weightY;
};

inline Cell cellOf(std::int32_t u, std::int32_t v) {
  constexpr std::int32_t half = 1 << (kFixedShift - 1);
  constexpr std::int32_t weightMask = (1 << kWeightBits) - 1;
  const std::int32_t x = u - half;
  const std::int32_t y = v - half;
  return {x >> kFixedShift, y >> kFixedShift, (x >> (kFixedShift - kWeightBits)) & weightMask,
          (y >> (kFixedShift - kWeightBits)) & weightMask};
}

// The four pixels of `cell`, clamped to the picture (at its edges).
inline std::array<std::uint32_t, 4> clampedPixels(const SourcePixels& source, const Cell& cell) {
  const int left = std::clamp(cell.x, 0, source.width - 1);
  const int right = std::clamp(cell.x + 1, 0, source.width - 1);
  const std::uint32_t* upper =
      source.pixels +
      static_cast<std::ptrdiff_t>(std::clamp(cell.y, 0, source.height - 1)) * source.stride;
  const std::uint32_t* lower =
      source.pixels +
      static_cast<std::ptrdiff_t>(std::clamp(cell.y + 1, 0, source.height - 1)) * source.stride;
  return {upper[left], upper[right], lower[left], lower[right]};
}

#if defined(__SSE2__)

// Blends the bilinear mix of `upper` (two pixels) and `lower` (the two below) over `target`.
inline void blendPixel(__m128i upper, __m128i lower, const Cell& cell, int opacity,
                       std::uint32_t& target) {
  const __m128i zero = _mm_setzero_si128();
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(upper, lower), zero)) == 0xffff) {
    return;  // wholly transparent here
  }
  upper = _mm_unpacklo_epi8(upper, zero);
  lower = _mm_unpacklo_epi8(lower, zero);
  const auto wy = static_cast<short>(cell.weightY);
  const auto wyRest = static_cast<short>((1 << kWeightBits) - cell.weightY);
  const __m128i column = _mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(wyRest)),
                                       _mm_mullo_epi16(lower, _mm_set1_epi16(wy)));
  const auto wx = static_cast<short>(cell.weightX);
  const auto wxRest = static_cast<short>((1 << kWeightBits) - cell.weightX);
  // Scaled down before the second weighting, so the sums stay inside 16 bits.
  const __m128i weighted =
      _mm_mullo_epi16(_mm_srli_epi16(column, kWeightBits),
                      _mm_set_epi16(wx, wx, wx, wx, wxRest, wxRest, wxRest, wxRest));
  __m128i colour =
      _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), kWeightBits);
  if (opacity < 255) {
    colour =
        _mm_srli_epi16(_mm_mullo_epi16(colour, _mm_set1_epi16(static_cast<short>(opacity + 1))), 8);
  }
  const __m128i alpha = _mm_shufflelo_epi16(colour, 0xFF);
  const __m128i under = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(target)), zero);
  // under * (255 - alpha) / 255, rounded: (t + 128 + ((t + 128) >> 8)) >> 8.
  __m128i kept = _mm_add_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                               _mm_set1_epi16(128));
  kept = _mm_srli_epi16(_mm_add_epi16(kept, _mm_srli_epi16(kept, 8)), 8);
  const __m128i result = _mm_packus_epi16(_mm_add_epi16(colour, kept), zero);
  target = static_cast<std::uint32_t>(_mm_cvtsi128_si32(result));
}

inline __m128i pair(std::uint32_t first, std::uint32_t second) {
  return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(first)),
                            _mm_cvtsi32_si128(static_cast<int>(second)));
}

inline void blendAt(const SourcePixels& source, const Cell& cell, int opacity,
                    std::uint32_t& target) {
  if (static_cast<unsigned>(cell.x) < static_cast<unsigned>(source.width - 1) &&
      static_cast<unsigned>(cell.y) < static_cast<unsigned>(source.height - 1)) {
    const std::uint32_t* upper =
        source.pixels + static_cast<std::ptrdiff_t>(cell.y) * source.stride + cell.x;
    blendPixel(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)),
               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + source.stride)), cell,
               opacity, target);
    return;
  }
  const auto p = clampedPixels(source, cell);
  blendPixel(pair(p[0], p[1]), pair(p[2], p[3]), cell, opacity, target);
}

inline bool inside(const SourcePixels& source, const Cell& cell) {
  return static_cast<unsigned>(cell.x) < static_cast<unsigned>(source.width - 1) &&
         static_cast<unsigned>(cell.y) < static_cast<unsigned>(source.height - 1);
}

// Two neighbouring frame pixels at once, both cells inside the picture: the vertical mixes one
// pixel a register, the horizontal mix, the opacity and the blend both pixels in one.
inline void blendTwo(const SourcePixels& source, const Cell& a, const Cell& b, int opacity,
                     std::uint32_t* target) {
  const std::uint32_t* atA = source.pixels + static_cast<std::ptrdiff_t>(a.y) * source.stride + a.x;
  const std::uint32_t* atB = source.pixels + static_cast<std::ptrdiff_t>(b.y) * source.stride + b.x;
  const __m128i upperA = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atA));
  const __m128i lowerA = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atA + source.stride));
  const __m128i upperB = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atB));
  const __m128i lowerB = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atB + source.stride));
  const __m128i zero = _mm_setzero_si128();
  const __m128i any = _mm_or_si128(_mm_or_si128(upperA, lowerA), _mm_or_si128(upperB, lowerB));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xffff) {
    return;  // wholly transparent here
  }
  // upper + (lower - upper) * weight / 128, in signed 16 bits.
  const auto mix = [](__m128i from, __m128i to, __m128i weight) {
    return _mm_add_epi16(
        from, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(to, from), weight), kWeightBits));
  };
  const __m128i upperA16 = _mm_unpacklo_epi8(upperA, zero);
  const __m128i upperB16 = _mm_unpacklo_epi8(upperB, zero);
  const __m128i columnA =
      mix(upperA16, _mm_unpacklo_epi8(lowerA, zero), _mm_set1_epi16(static_cast<short>(a.weightY)));
  const __m128i columnB =
      mix(upperB16, _mm_unpacklo_epi8(lowerB, zero), _mm_set1_epi16(static_cast<short>(b.weightY)));
  const auto wa = static_cast<short>(a.weightX);
  const auto wb = static_cast<short>(b.weightX);
  __m128i colour = mix(_mm_unpacklo_epi64(columnA, columnB), _mm_unpackhi_epi64(columnA, columnB),
                       _mm_unpacklo_epi64(_mm_set1_epi16(wa), _mm_set1_epi16(wb)));
  if (opacity < 255) {
    colour =
        _mm_srli_epi16(_mm_mullo_epi16(colour, _mm_set1_epi16(static_cast<short>(opacity + 1))), 8);
  }
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, 0xFF), 0xFF);
  const __m128i under =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(target)), zero);
  __m128i kept = _mm_add_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                               _mm_set1_epi16(128));
  kept = _mm_srli_epi16(_mm_add_epi16(kept, _mm_srli_epi16(kept, 8)), 8);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(target),
                   _mm_packus_epi16(_mm_add_epi16(colour, kept), zero));
}

// Blends the row's span [first, end), two pixels at a time where both lie inside the picture.
inline void blendSpan(const SourcePixels& source, std::int32_t u, std::int32_t v,
                      std::int32_t stepU, std::int32_t stepV, int opacity, std::uint32_t* row,
                      int first, int end) {
  int x = first;
  while (x < end) {
    const Cell a = cellOf(u, v);
    if (x + 1 < end) {
      const Cell b = cellOf(u + stepU, v + stepV);
      if (inside(source, a) && inside(source, b)) {
        blendTwo(source, a, b, opacity, row + x);
        x += 2;
        u += 2 * stepU;
        v += 2 * stepV;
        continue;
      }
    }
    blendAt(source, a, opacity, row[x]);
    ++x;
    u += stepU;
    v += stepV;
  }
}

#else

inline void blendAt(const SourcePixels& source, const Cell& cell, int opacity,
                    std::uint32_t& target) {
  const auto p = clampedPixels(source, cell);
  if ((p[0] | p[1] | p[2] | p[3]) == 0) return;
  const int wyRest = (1 << kWeightBits) - cell.weightY;
  const int wxRest = (1 << kWeightBits) - cell.weightX;
  std::uint32_t colour[4];
  for (int shift = 0, channel = 0; shift < 32; shift += 8, ++channel) {
    const auto at = [shift](std::uint32_t pixel) {
      return static_cast<int>((pixel >> shift) & 0xff);
    };
    const int left = (at(p[0]) * wyRest + at(p[2]) * cell.weightY) >> kWeightBits;
    const int right = (at(p[1]) * wyRest + at(p[3]) * cell.weightY) >> kWeightBits;
    int value = (left * wxRest + right * cell.weightX) >> kWeightBits;
    if (opacity < 255) value = (value * (opacity + 1)) >> 8;
    colour[channel] = static_cast<std::uint32_t>(value);
  }
  const std::uint32_t rest = 255 - colour[3];
  std::uint32_t result = 0;
  for (int shift = 0, channel = 0; shift < 32; shift += 8, ++channel) {
    const std::uint32_t t = ((target >> shift) & 0xff) * rest + 128;
    result |= std::min<std::uint32_t>(255, colour[channel] + ((t + (t >> 8)) >> 8)) << shift;
  }
  target = result;
}

inline void blendSpan(const SourcePixels& source, std::int32_t u, std::int32_t v,
                      std::int32_t stepU, std::int32_t stepV, int opacity, std::uint32_t* row,
                      int first, int end) {
  for (int x = first; x < end; ++x, u += stepU, v += stepV) {
    blendAt(source, cellOf(u, v), opacity, row[x]);
  }
}

#endif

}  // namespace

void blendAffine(const SourcePixels& source, const SourceMapping& m, int opacity,
                 std::uint32_t* frame, int pitch, int left, int top, int right, int bottom) {
  if (source.width <= 0 || source.height <= 0 || opacity <= 0) {
    return;
  }
  // Inside a span positions stay within the picture, which fits 16.16 fixed point.
  const auto toFixed = [](double value) {
    return static_cast<std::int32_t>(std::lround(value * kFixedOne));
  };
  const std::int32_t stepU = toFixed(m[0]);
  const std::int32_t stepV = toFixed(m[3]);
  for (int y = top; y < bottom; ++y) {
    const double centreY = y + 0.5;
    // u and v along this row: slope times the column centre plus an offset.
    const double offsetU = m[1] * centreY + m[2];
    const double offsetV = m[4] * centreY + m[5];
    int first = left;
    int end = right;
    narrow(m[0], offsetU, source.width, first, end);
    narrow(m[3], offsetV, source.height, first, end);
    if (first >= end) continue;
    const double firstCentre = first + 0.5;
    std::int32_t u = toFixed(m[0] * firstCentre + offsetU);
    std::int32_t v = toFixed(m[3] * firstCentre + offsetV);
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(frame) +
                                                 static_cast<std::ptrdiff_t>(y) * pitch);
    blendSpan(source, u, v, stepU, stepV, opacity, row, first, end);
  }
}

}  // namespace engine
