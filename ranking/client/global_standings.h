// The global boards as the service answers them: each board's top rows and the player's own place.
// Plain values, so that a host's client (native or in the browser) and the ranking panel share
// them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ranking/boards.h"

namespace ranking {

struct GlobalRow {
  std::int64_t rank = 0;
  std::string name;
  std::int64_t value = 0;
  bool you = false;
};

struct GlobalBoard {
  int board = 0;
  std::int64_t players = 0;
  std::vector<GlobalRow> rows;
  /// The player's own rank and value, when they hold one.
  std::optional<std::int64_t> yourRank;
  std::optional<std::int64_t> yourValue;
};

using GlobalStandings = std::array<GlobalBoard, kBoardCount>;

}  // namespace ranking
