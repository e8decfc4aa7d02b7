#include "engine/render/affine_blend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Sample positions in 16.16 fixed point; bilinear weights in 7 bits, as the sums stay in 16 bits.
constexpr int kFixedShift = 16;
constexpr double kFixedOne = 1 << kFixedShift;
constexpr std::int32_t kHalf = 1 << (kFixedShift - 1);
constexpr int kWeightBits = 7;
constexpr int kWeightMask = (1 << kWeightBits) - 1;

// Far beyond any frame: positions are clamped here before they become integers.
constexpr double kFarFixed = 1e15;

// `value` in 16.16 fixed point, rounded half away from zero.
std::int64_t fixedOf(double value) {
  const double scaled = std::clamp(value * kFixedOne, -kFarFixed, kFarFixed);
  auto whole = static_cast<std::int64_t>(scaled);
  const double rest = scaled - static_cast<double>(whole);  // exact
  if (rest >= 0.5) {
    ++whole;
  } else if (rest <= -0.5) {
    --whole;
  }
  return whole;
}

// ceil(value), clamped to [low, high].
int clampedCeil(double value, int low, int high) {
  const double clamped = std::clamp(value, static_cast<double>(low), static_cast<double>(high));
  const auto whole = static_cast<int>(clamped);
  return whole < clamped ? whole + 1 : whole;
}

// Narrows the steps [first, end) of a row to those k whose fixed-point position
// start + k * step lies in [low, high]. Exact, as the row walks these very sums: an estimate
// (through `inverseStep`, 1 / step) is corrected by testing the positions beside it.
void keepWithin(std::int64_t start, std::int64_t step, double inverseStep, std::int64_t low,
                std::int64_t high, int& first, int& end) {
  if (first >= end) return;
  if (step == 0) {
    if (start < low || start > high) end = first;
    return;
  }
  if (step < 0) {
    // Mirrored, a falling walk is a rising one.
    start = -start;
    step = -step;
    inverseStep = -inverseStep;
    low = -std::exchange(high, -low);
  }
  const auto at = [&](int k) { return start + step * k; };
  int from = clampedCeil(static_cast<double>(low - start) * inverseStep, first, end);
  while (from > first && at(from - 1) >= low) --from;
  while (from < end && at(from) < low) ++from;
  int to = std::max(from, clampedCeil(static_cast<double>(high - start) * inverseStep, first, end));
  while (to < end && at(to) <= high) ++to;
  while (to > from && at(to - 1) > high) --to;
  first = from;
  end = to;
}

// One row's walk: the sample position of its first pixel (16.16, less half a pixel, so that the
// whole part is the upper-left of the four source pixels mixed), its steps and its pixels.
struct RowWalk {
  std::int32_t u = 0;
  std::int32_t v = 0;
  std::int32_t stepU = 0;
  std::int32_t stepV = 0;
  std::uint32_t* target = nullptr;
  int count = 0;
  int room = 0;  // pixels from the first to the rectangle's right edge, the count and more
};

// The position of step `k`: wrapping is harmless, as only positions inside the row are mixed.
inline std::int32_t stepped(std::int32_t start, std::int32_t step, int k) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(start) +
                                   static_cast<std::int64_t>(step) * k);
}

// from + (to - from) * weight / 128, each channel: the one bilinear mix every path shares.
inline int mix(int from, int to, int weight) {
  return from + (((to - from) * weight) >> kWeightBits);
}

// One pixel at a time, each of its four source pixels clamped into the picture, with the same
// arithmetic as the vector path: where there is none, and for pictures one pixel wide or high.
void blendRowClamped(const SourcePixels& source, const RowWalk& row, int opacity) {
  for (int k = 0; k < row.count; ++k) {
    const std::int32_t u = stepped(row.u, row.stepU, k);
    const std::int32_t v = stepped(row.v, row.stepV, k);
    const int x = u >> kFixedShift;
    const int y = v >> kFixedShift;
    const int wx = (u >> (kFixedShift - kWeightBits)) & kWeightMask;
    const int wy = (v >> (kFixedShift - kWeightBits)) & kWeightMask;
    const int left = std::clamp(x, 0, source.width - 1);
    const int right = std::clamp(x + 1, 0, source.width - 1);
    const std::uint32_t* upper =
        source.pixels +
        static_cast<std::ptrdiff_t>(std::clamp(y, 0, source.height - 1)) * source.stride;
    const std::uint32_t* lower =
        source.pixels +
        static_cast<std::ptrdiff_t>(std::clamp(y + 1, 0, source.height - 1)) * source.stride;
    const std::array<std::uint32_t, 4> p{upper[left], upper[right], lower[left], lower[right]};
    if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
    std::array<int, 4> colour{};
    for (std::size_t channel = 0; channel < 4; ++channel) {
      const auto at = [channel](std::uint32_t pixel) {
        return static_cast<int>((pixel >> (8 * channel)) & 0xff);
      };
      int value = mix(mix(at(p[0]), at(p[2]), wy), mix(at(p[1]), at(p[3]), wy), wx);
      if (opacity < 255) value = (value * (opacity + 1)) >> 8;
      colour[channel] = value;
    }
    std::uint32_t& target = row.target[k];
    const int rest = 255 - colour[3];
    std::uint32_t result = 0;
    for (std::size_t channel = 0; channel < 4; ++channel) {
      const int beneath = static_cast<int>((target >> (8 * channel)) & 0xff);
      const int kept = ((beneath * rest + 128) * 257) >> 16;
      result |= static_cast<std::uint32_t>(std::min(255, colour[channel] + kept)) << (8 * channel);
    }
    target = result;
  }
}

#if defined(__SSE2__)

// Four neighbouring frame pixels' sample positions, one 32-bit lane each.
struct Positions {
  __m128i u;
  __m128i v;
};

// The first `count` (1-4) frame pixels at `at`, and back.
[[gnu::always_inline]] inline __m128i loadPixels(const std::uint32_t* at, int count) {
  switch (count) {
    case 4:
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    case 3:
      return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)),
                                _mm_cvtsi32_si128(static_cast<int>(at[2])));
    case 2:
      return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    default:
      return _mm_cvtsi32_si128(static_cast<int>(at[0]));
  }
}

[[gnu::always_inline]] inline void storePixels(__m128i pixels, std::uint32_t* at, int count) {
  switch (count) {
    case 4:
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels);
      return;
    case 3:
      _mm_storel_epi64(reinterpret_cast<__m128i*>(at), pixels);
      at[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(pixels, 8)));
      return;
    case 2:
      _mm_storel_epi64(reinterpret_cast<__m128i*>(at), pixels);
      return;
    default:
      at[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(pixels));
  }
}

[[gnu::always_inline]] inline __m128i twoPairs(const std::uint32_t* first,
                                               const std::uint32_t* second) {
  return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}

[[gnu::always_inline]] inline __m128i mixLanes(__m128i from, __m128i to, __m128i weight) {
  return _mm_add_epi16(
      from, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(to, from), weight), kWeightBits));
}

// Blends four pixels' bilinear samples of a picture at least 2 x 2 over the frame. Each sample's
// upper-left pixel is clamped to the picture's last but one column and row, its weight turned to
// all-left (before the first) or all-right (past the last but one): the same colour as clamping
// each of its four pixels, read straight from the picture with no test a pixel. `Faded` scales
// by an opacity below 255; `Covers` (an opaque picture at full opacity) replaces what lies
// beneath, which then is never read.
template <bool Faded, bool Covers>
class Blend {
 public:
  Blend(const SourcePixels& source, int opacity)
      : pixels_(source.pixels),
        stride_(source.stride),
        strides_(_mm_set1_epi32(source.stride << 16 | 1)),
        most_(_mm_set_epi16(
            static_cast<short>(source.height - 2), static_cast<short>(source.height - 2),
            static_cast<short>(source.height - 2), static_cast<short>(source.height - 2),
            static_cast<short>(source.width - 2), static_cast<short>(source.width - 2),
            static_cast<short>(source.width - 2), static_cast<short>(source.width - 2))),
        opacity_(_mm_set1_epi16(static_cast<short>(opacity + 1))) {}

  // Four samples: the source pixels under each and their weights.
  struct Samples {
    // Upper-left of samples 0 and 1, then their upper-right; the same for 2 and 3 and below.
    __m128i upper01;
    __m128i upper23;
    __m128i lower01;
    __m128i lower23;
    __m128i weights;  // towards the right pixel, samples 0-3, then towards the lower one
  };

  [[gnu::always_inline]] Samples samplesAt(const Positions& at) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mask = _mm_set1_epi32(kWeightMask);
    constexpr int kFraction = kFixedShift - kWeightBits;
    // x0..x3 then y0..y3 in 16 bits (saturated: far outside is outside all the same), and the
    // weights towards the right and lower pixels alike.
    const __m128i whole =
        _mm_packs_epi32(_mm_srai_epi32(at.u, kFixedShift), _mm_srai_epi32(at.v, kFixedShift));
    __m128i weights = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(at.u, kFraction), mask),
                                      _mm_and_si128(_mm_srli_epi32(at.v, kFraction), mask));
    const __m128i before = _mm_cmplt_epi16(whole, zero);
    const __m128i past = _mm_cmpgt_epi16(whole, most_);
    weights = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(before, past), weights),
                           _mm_and_si128(past, _mm_set1_epi16(1 << kWeightBits)));
    const __m128i clamped = _mm_max_epi16(_mm_min_epi16(whole, most_), zero);
    // x + y * stride in one multiply-add of (x, y) pairs: both and the stride fit 15 bits.
    alignas(16) std::array<std::int32_t, 4> offset;
    _mm_store_si128(
        reinterpret_cast<__m128i*>(offset.data()),
        _mm_madd_epi16(_mm_unpacklo_epi16(clamped, _mm_srli_si128(clamped, 8)), strides_));
    const std::uint32_t* p0 = pixels_ + offset[0];
    const std::uint32_t* p1 = pixels_ + offset[1];
    const std::uint32_t* p2 = pixels_ + offset[2];
    const std::uint32_t* p3 = pixels_ + offset[3];
    return {twoPairs(p0, p1), twoPairs(p2, p3), twoPairs(p0 + stride_, p1 + stride_),
            twoPairs(p2 + stride_, p3 + stride_), weights};
  }

  // The samples mixed and blended over `under`, four frame pixels.
  [[gnu::always_inline]] __m128i operator()(const Samples& samples, __m128i under) const {
    const __m128i zero = _mm_setzero_si128();
    const auto& [upper01, upper23, lower01, lower23, weights] = samples;
    if constexpr (!Covers) {
      const __m128i any =
          _mm_or_si128(_mm_or_si128(upper01, upper23), _mm_or_si128(lower01, lower23));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xffff) {
        return under;  // wholly transparent here
      }
    }
    // Each sample's weights over its four channels.
    const __m128i across = _mm_unpacklo_epi16(weights, weights);
    const __m128i down = _mm_unpackhi_epi16(weights, weights);
    return _mm_packus_epi16(two(upper01, lower01, _mm_unpacklo_epi32(across, across),
                                _mm_unpacklo_epi32(down, down), _mm_unpacklo_epi8(under, zero)),
                            two(upper23, lower23, _mm_unpackhi_epi32(across, across),
                                _mm_unpackhi_epi32(down, down), _mm_unpackhi_epi8(under, zero)));
  }

 private:
  // Two samples' pixels (bytes) mixed with their weights and blended over `beneath` (16 bits).
  [[gnu::always_inline]] __m128i two(__m128i upper, __m128i lower, __m128i wx, __m128i wy,
                                     __m128i beneath) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i left =
        mixLanes(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero), wy);
    const __m128i right =
        mixLanes(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero), wy);
    __m128i colour = mixLanes(left, right, wx);
    if constexpr (Faded) colour = _mm_srli_epi16(_mm_mullo_epi16(colour, opacity_), 8);
    if constexpr (Covers) {
      return colour;
    } else {
      const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, 0xFF), 0xFF);
      // beneath * (255 - alpha) / 255, rounded: (t + 128) * 257 >> 16.
      const __m128i kept = _mm_mulhi_epu16(
          _mm_add_epi16(_mm_mullo_epi16(beneath, _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                        _mm_set1_epi16(128)),
          _mm_set1_epi16(257));
      return _mm_add_epi16(colour, kept);
    }
  }

  const std::uint32_t* pixels_;
  int stride_;
  __m128i strides_;  // (1, stride) in each lane's 16-bit halves
  __m128i most_;     // the last but one column (four lanes), then row
  __m128i opacity_;  // opacity + 1 in each 16-bit lane
};

template <bool Faded, bool Covers>
void blendRowOf(const SourcePixels& source, const RowWalk& row, int opacity) {
  const Blend<Faded, Covers> blend(source, opacity);
  const auto lanes = [](std::int32_t start, std::int32_t step) {
    return _mm_set_epi32(stepped(start, step, 3), stepped(start, step, 2), stepped(start, step, 1),
                         start);
  };
  Positions at{lanes(row.u, row.stepU), lanes(row.v, row.stepV)};
  const __m128i stepU = _mm_set1_epi32(stepped(0, row.stepU, 4));
  const __m128i stepV = _mm_set1_epi32(stepped(0, row.stepV, 4));
  // Each group's pixels are read one group ahead, while the one before is mixed: the reads wait
  // on the positions, the mixing on the reads. Positions past the row read clamped, harmlessly.
  auto next = blend.samplesAt(at);
  int k = 0;
  for (; row.count - k >= 4; k += 4) {
    const auto samples = next;
    at.u = _mm_add_epi32(at.u, stepU);
    at.v = _mm_add_epi32(at.v, stepV);
    next = blend.samplesAt(at);
    std::uint32_t* target = row.target + k;
    const __m128i under =
        Covers ? _mm_setzero_si128() : _mm_loadu_si128(reinterpret_cast<__m128i*>(target));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target), blend(samples, under));
  }
  if (k == row.count) return;
  // The last few. With room in the rectangle, a whole group is read and written back, the pixels
  // beyond the span as they were (a test less than storing each on its own, and the end of a
  // row is where branches are missed); without, the lanes beyond are sampled but not written.
  const int count = row.count - k;
  std::uint32_t* target = row.target + k;
  if (row.room - k >= 4) {
    const __m128i under = _mm_loadu_si128(reinterpret_cast<__m128i*>(target));
    const __m128i kept = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_set_epi32(3, 2, 1, 0));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(target),
        _mm_or_si128(_mm_and_si128(kept, blend(next, under)), _mm_andnot_si128(kept, under)));
  } else {
    const __m128i under = Covers ? _mm_setzero_si128() : loadPixels(target, count);
    storePixels(blend(next, under), target, count);
  }
}

void blendRow(const SourcePixels& source, const RowWalk& row, int opacity) {
  if (source.width < 2 || source.height < 2) {
    blendRowClamped(source, row, opacity);
  } else if (opacity < 255) {
    blendRowOf<true, false>(source, row, opacity);
  } else if (source.opaque) {
    blendRowOf<false, true>(source, row, opacity);
  } else {
    blendRowOf<false, false>(source, row, opacity);
  }
}

#else

void blendRow(const SourcePixels& source, const RowWalk& row, int opacity) {
  blendRowClamped(source, row, opacity);
}

#endif

}  // namespace

void blendAffine(const SourcePixels& source, const SourceMapping& m, int opacity,
                 std::uint32_t* frame, int pitch, int left, int top, int right, int bottom) {
  if (source.width <= 0 || source.height <= 0 || opacity <= 0 || source.width > kMostAffineSide ||
      source.height > kMostAffineSide || source.stride > kMostAffineSide) {
    return;
  }
  for (const double entry : m) {
    if (!std::isfinite(entry)) return;
  }
  opacity = std::min(opacity, 255);
  RowWalk row;
  // Inside a row's span positions stay within the picture, which fits 16.16 fixed point.
  row.stepU = static_cast<std::int32_t>(fixedOf(m[0]));
  row.stepV = static_cast<std::int32_t>(fixedOf(m[3]));
  const double inverseU = row.stepU != 0 ? 1.0 / row.stepU : 0;
  const double inverseV = row.stepV != 0 ? 1.0 / row.stepV : 0;
  // Positions (less half a pixel) of centres inside the picture.
  const auto fixedSize = [](int size) { return static_cast<std::int64_t>(size) << kFixedShift; };
  const std::int64_t lastU = fixedSize(source.width) - kHalf - 1;
  const std::int64_t lastV = fixedSize(source.height) - kHalf - 1;
  const double leftCentre = left + 0.5;
  for (int y = top; y < bottom; ++y) {
    const double centreY = y + 0.5;
    // Where the row's first column samples; each column on is one step.
    const std::int64_t u = fixedOf(m[0] * leftCentre + m[1] * centreY + m[2]) - kHalf;
    const std::int64_t v = fixedOf(m[3] * leftCentre + m[4] * centreY + m[5]) - kHalf;
    int first = 0;
    int end = right - left;
    keepWithin(u, row.stepU, inverseU, -kHalf, lastU, first, end);
    keepWithin(v, row.stepV, inverseV, -kHalf, lastV, first, end);
    if (first >= end) continue;
    row.u = static_cast<std::int32_t>(u + static_cast<std::int64_t>(row.stepU) * first);
    row.v = static_cast<std::int32_t>(v + static_cast<std::int64_t>(row.stepV) * first);
    row.count = end - first;
    row.room = right - left - first;
    row.target = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(frame) +
                                                  static_cast<std::ptrdiff_t>(y) * pitch) +
                 left + first;
    blendRow(source, row, opacity);
  }
}

}  // namespace engine
