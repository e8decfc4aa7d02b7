// The rows of the ranking panel, one type for both kinds of board: a local board's best with the
// day it was set and the best it beat, and a place on a global board (rank, name, value, whether
// it is the player's). Both hosts fill them, from their local boards and from the standings their
// online client fetched, so every host feeds the same panel. Also the texts the rows are drawn as:
// numbers and dates in the panel's ASCII atlas, names also with the wide glyphs of its labels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/boards.h"
#include "ranking/client/global_standings.h"

namespace pawsprint {

struct RankingRow {
  int board = 0;
  /// The best value (a local board) or the value held at this place (a global board).
  std::optional<std::int64_t> value;
  /// Local: the day the best was set ("2026-12-25"), empty when unknown.
  std::string date;
  /// Local: the best that `value` beat.
  std::optional<std::int64_t> previous;
  /// Global: the place on the board and the display name there.
  std::optional<std::int64_t> rank;
  std::string name;
  /// Global: this place is the player's own.
  bool you = false;
  bool operator==(const RankingRow&) const = default;
};

/// The player's own bests, one row per board in board order.
using LocalRanking = std::array<RankingRow, ranking::kBoardCount>;

/// One global board as the panel shows it: the player's own row (rank and value, when held), the
/// number of players and the top rows.
struct GlobalRankingBoard {
  RankingRow own;
  std::int64_t players = 0;
  std::vector<RankingRow> top;
};

/// The standings' boards as rows.
std::array<GlobalRankingBoard, ranking::kBoardCount> globalRows(
    const ranking::GlobalStandings& standings);

/// "12,345", or "-" for nothing.
std::string valueText(std::optional<std::int64_t> value);
/// `text` as the atlas can draw it: printable ASCII stays, every other character (a control, a
/// byte of a broken sequence, any non-ASCII character) becomes one '?', so nothing a name holds
/// can reach the screen as anything but plain cells.
std::string atlasText(std::string_view utf8);
/// `name` as a name label draws it: every control character (C0, DEL, C1) becomes '?'; the label
/// itself draws any other character it has no glyph for as '?', so a name reaches the screen as
/// plain cells only, never as markup or a terminal control.
std::string nameText(std::string_view name);
/// The characters of valid UTF-8 `utf8` (bytes that start a character).
std::size_t characterCount(std::string_view utf8);
/// "    12. Tama": the place and the name of a global row (its value goes in a column of its own).
std::string placeText(const RankingRow& row);
/// "#12 / 340  12,345" (the player's place, the players, the value), "- / 340" without a place.
std::string ownPlaceText(const GlobalRankingBoard& board);

}  // namespace pawsprint
