/*
 * Looks boards up by id or by name and words the complaint about a value a board cannot hold.
 */
#include "ranking/boards.h"

#include <charconv>

namespace ranking {

std::optional<Board> boardById(std::int64_t id) {
  if (id < 0 || id >= kBoardCount) {
    return std::nullopt;
  }
  // The id serves as the index because kBoards lists ids 0 to 8 in order.
  return kBoards[static_cast<std::size_t>(id)];
}

std::optional<Board> boardByName(std::string_view name) {
  for (const Board& board : kBoards) {
    if (board.key == name) {
      return board;
    }
  }
  // Only a text that is a number throughout counts: "5" gives hard-secret, "5x" gives nothing.
  int id = -1;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data(), end, id);
  if (error != std::errc{} || stop != end || name.empty()) {
    return std::nullopt;
  }
  return boardById(id);
}

std::optional<std::string> valueProblem(const Board& board, std::int64_t value) {
  if (value < 1 || value > board.maximum) {
    return "board " + std::string(board.key) + " takes values from 1 to " +
           std::to_string(board.maximum) + ", not " + std::to_string(value);
  }
  return std::nullopt;
}

}  // namespace ranking
