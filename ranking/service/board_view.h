// A board as the service answers it: rows with ranks, the number of players, the asker's place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ranking/boards.h"

namespace ranking {

struct BoardRow {
  std::int64_t rank;
  std::string name;
  std::int64_t value;
  /// The row of the player who asked.
  bool you;
};

struct Standing {
  std::int64_t rank;
  std::int64_t value;
};

struct BoardView {
  Board board;
  /// Players with a value on the board.
  std::int64_t players = 0;
  std::vector<BoardRow> rows;
  /// The asking player's place, when they asked and hold a value on the board.
  std::optional<Standing> you;
};

}  // namespace ranking
