// The local ranking of both hosts: the best value sent to each of the game's nine boards, kept
// in a small text file beside the save file ("BOARD VALUE" per line) and printed on request.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace host {

inline constexpr int kRankingBoardCount = 9;
/// The best value of each board, nothing where none was sent yet.
using BoardValues = std::array<std::optional<int>, kRankingBoardCount>;

/// The boards in the text of a ranking file: the highest value of each board wins, comments
/// ('#') and empty lines are skipped, every other bad line is skipped and logged with `path`.
BoardValues parseRankingFile(std::string_view text, std::string_view path);
/// The text of a ranking file holding `best`; parseRankingFile gives `best` back.
std::string formatRankingFile(const BoardValues& best);

class RankingBoards {
 public:
  static constexpr int kBoardCount = kRankingBoardCount;

  /// Boards kept in `path` (empty: in memory only); nothing is read until load().
  explicit RankingBoards(std::string path) : path_(std::move(path)) {}

  /// Reads the file; a missing file means empty boards, bad lines are skipped and logged.
  void load();
  /// Keeps `value` if it beats the board's best and writes the file. Unknown boards are logged.
  /// A failed write is logged; the value stays in memory and goes with the next write.
  void submit(int board, int value);
  /// The best value of `board`, or nothing when none was sent yet.
  std::optional<int> best(int board) const;
  /// "best distance, Hard (secret)" for board 5; empty for no board.
  static std::string_view boardName(int board);
  /// Writes the boards as a small table.
  void print(std::ostream& out) const;

  const std::string& path() const { return path_; }

 private:
  bool save() const;

  std::string path_;
  BoardValues best_{};
};

}  // namespace host
