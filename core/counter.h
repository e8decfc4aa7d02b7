// Counters of the player data (fish held and gained, best distances, lifetime totals) never pass
// 999,999,999: the result screen and the trophy list show nine digits at most, and the sum of two
// large counters must not overflow a 32-bit int.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pawsprint {

/// The largest value any counter holds (nine digits).
inline constexpr int kCounterMax = 999'999'999;

/// Adds `amount` to `counter`, saturating at kCounterMax (and at 0 for a negative amount). Every
/// writer of a counter adds through this: addToCounter(data.mCurrentCatfood, fish).
constexpr void addToCounter(int& counter, int amount) {
  const std::int64_t sum = std::int64_t{counter} + amount;
  counter = static_cast<int>(std::clamp<std::int64_t>(sum, 0, kCounterMax));
}

}  // namespace pawsprint
