/*
 * Holds the best value of each board in memory and mirrors it to a small text file. load replaces
 * records_ with what parseRankingFile reads; submit changes a record only when it is beaten and
 * then saves the whole set through formatRankingFile. Call load before the first submit, since a
 * save rewrites the entire file from memory and would drop boards that were not read. An empty
 * path turns both reading and writing off.
 */
#include "host/ranking_boards.h"

#include <charconv>
#include <ctime>
#include <iomanip>
#include <limits>
#include <utility>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"
#include "ranking/client/board_lines.h"

namespace host {
namespace {

// The index is the board number that the file also stores, so moving a name would relabel values
// already saved.
constexpr const char* kBoardNames[RankingBoards::kBoardCount] = {
    "best distance, Easy",
    "best distance, Normal",
    "best distance, Hard",
    "best distance, Easy (secret)",
    "best distance, Normal (secret)",
    "best distance, Hard (secret)",
    "total distance",
    "trophy points",
    "total fish",
};

// A number of the game: a 32-bit integer, nothing else on the field.
std::optional<int> readInteger(std::string_view text) {
  int value = 0;
  const char* stop = text.data() + text.size();
  // from_chars takes a minus sign but no plus sign or leading space, and reports a number too
  // large for int as an error. Comparing `at` with the end rejects text such as "12x".
  const auto [at, error] = std::from_chars(text.data(), stop, value);
  if (text.empty() || error != std::errc{} || at != stop) {
    return std::nullopt;
  }
  return value;
}

// "DATE PREVIOUS" after a best: the date and previous best, or nothing when the fields are bad.
std::optional<std::pair<std::string, std::optional<int>>> readDateAndPrevious(
    std::string_view rest) {
  // The split is at the first space, so a further field ends up in the previous best and makes
  // readInteger refuse it.
  const std::size_t space = rest.find(' ');
  if (space == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view date = rest.substr(0, space);
  const std::string_view previous = rest.substr(space + 1);
  if (date != "-" && !isRankingDate(date)) {
    return std::nullopt;
  }
  // There are two kinds of nothing here: an empty result means bad fields, while a result whose
  // second part is empty means the previous best was "-".
  std::optional<int> previousValue;
  if (previous != "-") {
    previousValue = readInteger(previous);
    if (!previousValue) {
      return std::nullopt;
    }
  }
  return std::pair{std::string(date == "-" ? std::string_view() : date), previousValue};
}

}  // namespace

bool isRankingDate(std::string_view text) {
  // The length is tested first so that the fixed indexes below stay inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[at] < '0' || text[at] > '9') {
      return false;
    }
  }
  // Month and day are checked on their own, not against each other, so 2026-02-31 passes.
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  const int day = (text[8] - '0') * 10 + (text[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string localDate() {
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &date) == nullptr) {
    return {};
  }
  char text[16] = {};
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &date) == 0) {
    return {};
  }
  // The date must pass the same test the file reader applies, so a year beyond 9999 gives an empty
  // string and not a date that would fail to load.
  return isRankingDate(text) ? std::string(text) : std::string();
}

BoardRecords parseRankingFile(std::string_view text, std::string_view path) {
  BoardRecords records{};
  ranking::readBoardLinesWithRest(
      text, path,
      [&records, path](int board, std::int64_t value, std::string_view rest, int lineNumber) {
        // The game's values are 32-bit integers.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
          // Without this refusal the cast below would wrap, turning 4294967301 into 5.
          return false;
        }
        BoardRecord read;
        read.best = static_cast<int>(value);
        // A line with only a board and a best is complete: its date stays empty and its previous
        // best unset, with no warning.
        if (!rest.empty()) {
          if (const auto extra = readDateAndPrevious(rest)) {
            read.date = extra->first;
            read.previous = extra->second;
          } else {
            // The best is what matters: keep it, lose only what could not be read.
            engine::log(engine::LogLevel::Warning, "ranking",
                        std::string(path) + " line " + std::to_string(lineNumber) +
                            ": the date and previous best are unreadable; the best is kept");
          }
        }
        auto& slot = records[static_cast<std::size_t>(board)];
        // With several lines for one board the highest best wins, and on a tie the earlier line
        // stays. The whole record is replaced, so a date and previous best never mix with another
        // line's best.
        if (!slot.best || *read.best > *slot.best) {
          slot = std::move(read);
        }
        return true;
      });
  return records;
}

std::string formatRankingFile(const BoardRecords& records) {
  std::string text = "# PawSprint ranking boards: BOARD BEST DATE PREVIOUS\n";
  for (int board = 0; board < kRankingBoardCount; ++board) {
    const BoardRecord& record = records[static_cast<std::size_t>(board)];
    // Boards without a best get no line. Board 5 with best 1200 over 900 is written as "5 1200
    // 2026-12-25 900"; a date that fails the test becomes "-", so the line still reads back.
    if (record.best) {
      text += std::to_string(board) + ' ' + std::to_string(*record.best) + ' ' +
              (isRankingDate(record.date) ? record.date : std::string("-")) + ' ' +
              (record.previous ? std::to_string(*record.previous) : std::string("-")) + '\n';
    }
  }
  return text;
}

void RankingBoards::load() {
  // Clearing first means that a file that cannot be read leaves empty boards, not those of an
  // earlier load.
  records_.fill(BoardRecord{});
  if (path_.empty()) {
    return;
  }
  if (const auto text = engine::readFile(path_)) {
    records_ = parseRankingFile(*text, path_);
  }
}

void RankingBoards::submit(int board, int value) {
  if (board < 0 || board >= kBoardCount) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "no board " + std::to_string(board) + " (boards are 0 to 8); value dropped");
    return;
  }
  BoardRecord& record = records_[static_cast<std::size_t>(board)];
  // An equal value is no improvement: the old date stays and the file is not written.
  if (record.best && value <= *record.best) {
    return;
  }
  // The old best must be copied before it is overwritten. With 900 stored, submitting 1200 leaves
  // best 1200 and previous 900; a first value leaves previous unset.
  record.previous = record.best;
  record.best = value;
  // Calling an empty std::function throws, so boards built without a date source store an unknown
  // date.
  record.date = today_ ? today_() : std::string();
  save();
}

std::string_view RankingBoards::boardName(int board) {
  return board >= 0 && board < kBoardCount ? kBoardNames[board] : "";
}

std::optional<int> RankingBoards::best(int board) const {
  if (board < 0 || board >= kBoardCount) {
    return std::nullopt;
  }
  return records_[static_cast<std::size_t>(board)].best;
}

BoardRecord RankingBoards::record(int board) const {
  if (board < 0 || board >= kBoardCount) {
    return {};
  }
  return records_[static_cast<std::size_t>(board)];
}

void RankingBoards::print(std::ostream& out) const {
  out << "Ranking (kept in " << (path_.empty() ? "memory only" : path_) << ")\n";
  for (int board = 0; board < kBoardCount; ++board) {
    // The longest board name has 30 characters and the longest int, -2147483648, has 11, so the
    // columns stay aligned.
    out << "  " << board << "  " << std::left << std::setw(32) << kBoardNames[board];
    const BoardRecord& record = records_[static_cast<std::size_t>(board)];
    out << std::right << std::setw(11) << (record.best ? std::to_string(*record.best) : "-");
    if (record.best) {
      out << "  " << (record.date.empty() ? "-" : record.date) << "  previous "
          << (record.previous ? std::to_string(*record.previous) : "-");
    }
    out << '\n';
  }
}

bool RankingBoards::save() const {
  if (path_.empty()) {
    // Having no file to write counts as success.
    return true;
  }
  // The same steps as the save file: an interrupted write leaves the previous boards.
  if (const auto problem = engine::replaceFile(path_, formatRankingFile(records_))) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "cannot save the boards to " + engine::quotedPath(path_) + ": " + *problem +
                    "; they stay in memory");
    return false;
  }
  return true;
}

}  // namespace host
