// The local ranking of both hosts: the best value sent to each of the game's nine boards, kept
// in a small text file beside the save file ("BOARD VALUE" per line) and printed on request.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace host {

class RankingBoards {
 public:
  static constexpr int kBoardCount = 9;

  /// Boards kept in `path` (empty: in memory only); nothing is read until load().
  explicit RankingBoards(std::string path) : path_(std::move(path)) {}

  /// Reads the file; a missing file means empty boards, bad lines are skipped and logged.
  void load();
  /// Keeps `value` if it beats the board's best and writes the file. Unknown boards are logged.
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
  std::array<std::optional<int>, kBoardCount> best_{};
};

}  // namespace host
