// The nine board values a player's proven runs establish: the six bests as the best proven
// distance of each difficulty and variant, the total distance and the fish as sums over the proven
// runs, and the trophies whose condition the proven runs alone meet (the shop's need purchases no
// run shows, so they and the trophy of all trophies are never counted).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ranking/service/score_store.h"

namespace ranking {

/// What a player's proven runs add up to.
struct ProvenTotals {
  /// The best distance by difficulty (0-2), normal and secret variant.
  std::array<std::array<std::int64_t, 3>, 2> best{};  // [secret][difficulty]
  std::int64_t runs = 0;
  std::int64_t meters = 0;
  std::int64_t fishGained = 0;
  std::int64_t jumps = 0;
  std::int64_t slides = 0;
  std::int64_t attacks = 0;
  std::int64_t shields = 0;
  bool anySecret = false;
};

/// The trophies the totals establish (0 to 41 of the 47).
int provenTrophies(const ProvenTotals& totals);

/// The board values of `totals`, one per board that holds more than 0, capped to its range.
std::vector<SubmittedValue> provenBoardValues(const ProvenTotals& totals);

}  // namespace ranking
