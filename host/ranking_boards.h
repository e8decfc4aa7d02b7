// The local ranking of both hosts: the best value sent to each of the game's nine boards, the day
// it was set and the best it beat, kept in a small text file beside the save file. A line is
// "BOARD BEST DATE PREVIOUS" (DATE as 2026-12-25, "-" for an unknown date or no previous best);
// files of older versions hold "BOARD BEST" lines, which still load (with no date or previous).
// The last line, "# check XXXXXXXX", is the CRC-32 (hex) of every byte before it; files of older
// versions have none and still load. A file that fails the check or holds a line that does not
// read is damaged: it is moved aside as ranking.txt.damaged (like the save file) before anything
// is written, and the bests that still read are kept.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace host {

inline constexpr int kRankingBoardCount = 9;

/// What the local ranking knows of one board.
struct BoardRecord {
  /// The best value sent, nothing while none was.
  std::optional<int> best;
  /// The local day the best was set ("2026-12-25"); empty when unknown (a file of an older
  /// version).
  std::string date;
  /// The best that `best` beat, nothing when it was the first or is unknown.
  std::optional<int> previous;
  bool operator==(const BoardRecord&) const = default;
};
using BoardRecords = std::array<BoardRecord, kRankingBoardCount>;

/// The boards in the text of a ranking file: the highest best of each board wins, comments ('#')
/// and empty lines are skipped, every other bad line is skipped and logged with `path`. A line
/// whose best reads but whose date or previous best does not keeps its best, with a log line.
BoardRecords parseRankingFile(std::string_view text, std::string_view path);

/// What a ranking file holds: its boards (as parseRankingFile reads them) and, when the file is
/// damaged (a failed check, a line that does not read), why.
struct RankingFileContent {
  BoardRecords records{};
  std::string damage;  // empty for a sound file
};
RankingFileContent readRankingFile(std::string_view text, std::string_view path);
/// The text of a ranking file holding `records`; parseRankingFile gives them back.
std::string formatRankingFile(const BoardRecords& records);

/// Today's local date as "2026-12-25" (empty if the clock cannot be read).
std::string localDate();
/// True for "YYYY-MM-DD" with a month 01-12 and a day 01-31.
bool isRankingDate(std::string_view text);

class RankingBoards {
 public:
  static constexpr int kBoardCount = kRankingBoardCount;
  using Today = std::function<std::string()>;

  /// Boards kept in `path` (empty: in memory only), dated by `today`; nothing is read until
  /// load().
  explicit RankingBoards(std::string path, Today today = localDate)
      : path_(std::move(path)), today_(std::move(today)) {}

  /// Reads the file; a missing file means empty boards, bad lines are skipped and logged, a
  /// damaged file (or anything but a regular file of at most 1 MiB) is set aside. A file that
  /// is there but cannot be read (EIO, EACCES) is left as it is and never written over.
  void load();
  /// From now on nothing is written, moved or removed, for `reason` (said once, at the first
  /// refused write); called before load(), a damaged file is left in place too.
  void saveNothing(std::string reason);
  /// Keeps `value` if it beats the board's best (the old best becoming the previous one, today
  /// the date) and writes the file. Unknown boards are logged. A failed write is logged; the value
  /// stays in memory and goes with the next write.
  void submit(int board, int value);
  /// The best value of `board`, or nothing when none was sent yet.
  std::optional<int> best(int board) const;
  /// Everything known of `board` (empty for no board).
  BoardRecord record(int board) const;
  const BoardRecords& records() const { return records_; }
  /// "best distance, Hard (secret)" for board 5; empty for no board.
  static std::string_view boardName(int board);
  /// Writes the boards as a small table.
  void print(std::ostream& out) const;

  const std::string& path() const { return path_; }

 private:
  bool save();

  std::string path_;
  std::string notSaving_;
  bool toldNotSaving_ = false;
  // The bests of a damaged file set aside by load(): held until the next write puts them back.
  bool salvaged_ = false;
  Today today_;
  BoardRecords records_{};
};

}  // namespace host
