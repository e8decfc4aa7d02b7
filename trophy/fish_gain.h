// The fish a run pays: its catch times the cat's and ride's multiplier, truncated. The
// multipliers are decimals with at most two places (1.3, 2.2 ...), which a float holds only
// approximately: 90 x 1.3f is 116.99999 in single precision and would pay 116 instead of 117.
// The product is therefore taken in whole hundredths.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/counter.h"

namespace pawsprint {

/// The multiplier `rate` (1.3f) in whole hundredths (130), rounded to the nearest; a rate
/// beyond kCounterMax counts as kCounterMax.
inline std::int64_t rateInHundredths(float rate) {
  return std::llround(std::min<double>(rate, kCounterMax) * 100.0);
}

/// Fish gained for `fish` caught at multiplier `rate`: the exact truncation of the decimal
/// product (90 at 1.3 gives 117), from 0 up to kCounterMax.
inline int fishGained(int fish, float rate) {
  if (fish <= 0 || !(rate > 0.0f)) {
    return 0;  // nothing caught, or a multiplier that is no multiplier (NaN too)
  }
  const std::int64_t hundredths = rateInHundredths(rate);
  if (hundredths > std::numeric_limits<std::int64_t>::max() / fish) {
    return kCounterMax;
  }
  const std::int64_t gained = fish * hundredths / 100;
  return static_cast<int>(std::min<std::int64_t>(gained, kCounterMax));
}

}  // namespace pawsprint
