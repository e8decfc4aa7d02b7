/*
 * Turns a small text file of bests into nine records and back, and decides when the file may be
 * written. load() hands the bytes to readRankingFile, which checks the last line against the rest,
 * parses the board lines and returns both the records and a reason if anything is wrong. submit()
 * changes one record in memory, then save() rewrites the whole file from all of them. A non-empty
 * notSaving_ blocks every write; load() sets it when it can neither read the file nor move it
 * away. load() belongs before the first submit(), which would otherwise replace the stored boards
 * with nearly empty ones.
 */
#include "host/ranking_boards.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <limits>
#include <utility>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"
#include "engine/store/settings_file.h"
#include "ranking/client/board_lines.h"

namespace host {
namespace {

// The index is the board number that also stands in the file, so the order must not change. The
// array takes its size from kBoardCount: raising the count without adding a name would leave a
// null pointer here.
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
  // from_chars stops at the first character that is not part of the number and skips no leading
  // space, so the whole field was a number only if it stopped at the end: "12x" stops at the x and
  // is refused. A value beyond 32 bits comes back as an error.
  const auto [at, error] = std::from_chars(text.data(), stop, value);
  if (text.empty() || error != std::errc{} || at != stop) {
    return std::nullopt;
  }
  return value;
}

// "DATE PREVIOUS" after a best: the date and previous best, or nothing when the fields are bad.
std::optional<std::pair<std::string, std::optional<int>>> readDateAndPrevious(
    std::string_view rest) {
  // Only the first space splits: "2026-12-25 340" gives the date and 340, while a third field
  // stays in the second part and makes readInteger refuse it.
  const std::size_t space = rest.find(' ');
  if (space == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view date = rest.substr(0, space);
  const std::string_view previous = rest.substr(space + 1);
  if (date != "-" && !isRankingDate(date)) {
    return std::nullopt;
  }
  std::optional<int> previousValue;
  if (previous != "-") {
    previousValue = readInteger(previous);
    if (!previousValue) {
      return std::nullopt;
    }
  }
  // A "-" date becomes the empty string, the form an unknown date has in memory; formatRankingFile
  // turns it back into "-".
  return std::pair{std::string(date == "-" ? std::string_view() : date), previousValue};
}

}  // namespace

bool isRankingDate(std::string_view text) {
  // The length is tested first because the fixed indexes here and below rely on ten characters.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[at] < '0' || text[at] > '9') {
      return false;
    }
  }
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
  // A year of five digits fits the buffer but not the ten-character form, so it ends as an unknown
  // date instead of a line that would not load.
  return isRankingDate(text) ? std::string(text) : std::string();
}

BoardRecords parseRankingFile(std::string_view text, std::string_view path) {
  return readRankingFile(text, path).records;
}

namespace {

// readRankingFile counts any other '#' line as damage. If this text changes, the present one must
// stay accepted in isExpectedLine, or existing files would be moved aside.
constexpr std::string_view kHeader = "# PawSprint ranking boards: BOARD BEST DATE PREVIOUS";
constexpr std::string_view kOlderHeader = "# PawSprint ranking boards: BOARD BEST";
constexpr std::string_view kCheckPrefix = "# check ";

std::string checkLine(std::string_view body) {
  // Eight digits and the terminating null. The zero padding matters, as checkProblem accepts
  // exactly eight digits.
  char hex[9] = {};
  std::snprintf(hex, sizeof hex, "%08x", engine::settingsChecksum(body));
  return std::string(kCheckPrefix) + hex + '\n';
}

// The lines a sound file holds besides its board lines: empty ones and a writer's header.
bool isExpectedLine(std::string_view line) {
  return line.empty() || line == kHeader || line == kOlderHeader;
}

// Why the check line of `text` (if it has one) fails; `body` is set to what it covers.
std::string checkProblem(std::string_view text, std::string_view& body) {
  body = text;
  std::string_view rest = text;
  // Without dropping the final newline, the search for the start of the last line would find that
  // newline and give an empty last line.
  if (rest.ends_with('\n')) rest.remove_suffix(1);
  const std::size_t start = rest.rfind('\n') == std::string_view::npos ? 0 : rest.rfind('\n') + 1;
  const std::string_view last = rest.substr(start);
  if (!last.starts_with(kCheckPrefix)) {
    return {};  // a file of an older version: no check to make
  }
  // The body keeps the newline before the check line, so it is byte for byte what
  // formatRankingFile passed to checkLine. It is set even when the check then fails, so the board
  // lines can still be salvaged.
  body = text.substr(0, start);
  const std::string_view stated = last.substr(kCheckPrefix.size());
  if (stated.size() != 8 ||
      stated.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
    return "its check line is unreadable";
  }
  if (checkLine(body) != std::string(last) + '\n') {
    return "its checksum does not match its content";
  }
  return {};
}

}  // namespace

RankingFileContent readRankingFile(std::string_view text, std::string_view path) {
  RankingFileContent content;
  std::string_view body;
  content.damage = checkProblem(text, body);
  int boardLines = 0;
  int unexpected = 0;
  // This pass only counts lines, to compare with what the parser below accepts. A last line
  // without a newline is handled by the two std::min calls: for "3 40", end is 4 and 4 characters
  // are removed, not 5.
  for (std::string_view rest = body; !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.empty() && line.front() != '#') {
      ++boardLines;
    } else if (!isExpectedLine(line)) {
      ++unexpected;  // no writer puts other comments: a flipped bit may have made one
    }
  }
  int kept = 0;
  int partly = 0;
  BoardRecords& records = content.records;
  ranking::readBoardLinesWithRest(
      body, path,
      [&records, &kept, &partly, path](int board, std::int64_t value, std::string_view rest,
                                       int lineNumber) {
        // The game's values are 32-bit integers.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
          return false;
        }
        BoardRecord read;
        read.best = static_cast<int>(value);
        // Counted before the comparison with the stored best, so a second, lower line for the same
        // board is ignored without making the file damaged.
        ++kept;
        if (!rest.empty()) {
          if (const auto extra = readDateAndPrevious(rest)) {
            read.date = extra->first;
            read.previous = extra->second;
          } else {
            ++partly;
            // The best is what matters: keep it, lose only what could not be read.
            engine::log(engine::LogLevel::Warning, "ranking",
                        std::string(path) + " line " + std::to_string(lineNumber) +
                            ": the date and previous best are unreadable; the best is kept");
          }
        }
        auto& slot = records[static_cast<std::size_t>(board)];
        // Only a higher value replaces the record, so of two lines with equal bests the first
        // keeps its date and previous best.
        if (!slot.best || *read.best > *slot.best) {
          slot = std::move(read);
        }
        return true;
      });
  // A failed check keeps its own reason. Otherwise the faults add up: 5 board lines of which 4
  // were kept, one of those only partly, and one unknown comment give 5 - 4 + 1 + 1 = 3.
  if (content.damage.empty() && (kept < boardLines || partly > 0 || unexpected > 0)) {
    content.damage =
        std::to_string(boardLines - kept + partly + unexpected) + " of its lines do not read";
  }
  return content;
}

std::string formatRankingFile(const BoardRecords& records) {
  std::string text = std::string(kHeader) + '\n';
  for (int board = 0; board < kRankingBoardCount; ++board) {
    const BoardRecord& record = records[static_cast<std::size_t>(board)];
    // A board without a best gets no line at all and loads as empty again.
    if (record.best) {
      text += std::to_string(board) + ' ' + std::to_string(*record.best) + ' ' +
              (isRankingDate(record.date) ? record.date : std::string("-")) + ' ' +
              (record.previous ? std::to_string(*record.previous) : std::string("-")) + '\n';
    }
  }
  return text + checkLine(text);
}

void RankingBoards::load() {
  if (path_.empty()) {
    records_.fill(BoardRecord{});
    return;
  }
  using Outcome = engine::FileReading::Outcome;
  const engine::FileReading reading = engine::readRegularFile(path_, engine::kLargestSmallFile);
  const std::string name = "the ranking file " + engine::quotedPath(path_);
  if (reading.outcome == Outcome::Missing && salvaged_) {
    return;  // loaded again after a damaged file went aside: what it still held stays
  }
  records_.fill(BoardRecord{});
  if (reading.outcome == Outcome::Missing) {
    return;
  }
  if (reading.outcome == Outcome::Failed) {
    // Not damage: the bests may all be there. Writing now would replace them with this run's.
    saveNothing("it was there at start but " + reading.problem);
    engine::log(engine::LogLevel::Error, "ranking",
                name + " " + reading.problem +
                    "; it is left as it is and this run's bests are not saved over it");
    return;
  }
  // A file that is there but was not read, such as one that is too large, counts as damaged too,
  // with empty boards.
  std::string damage = reading.problem;
  if (reading.read()) {
    RankingFileContent content = readRankingFile(reading.bytes, path_);
    records_ = content.records;
    damage = std::move(content.damage);
  }
  if (damage.empty()) {
    return;
  }
  // The bests that were read stay in records_ for this run; only the file is left alone.
  if (!notSaving_.empty()) {
    engine::log(engine::LogLevel::Warning, "ranking",
                name + " is damaged (" + damage + "); left as it is, since this run saves nothing");
    return;
  }
  // Moving the file away frees the path for the next save. Until then the salvaged bests are in
  // memory and in the moved file only, which is why salvaged_ keeps a second load() from clearing
  // them.
  if (const auto aside = engine::setFileAside(path_)) {
    salvaged_ = true;
    engine::log(engine::LogLevel::Warning, "ranking",
                name + " is damaged (" + damage + "); moved it to " + engine::quotedPath(*aside) +
                    " and kept the bests that still read");
  } else {
    saveNothing("a damaged file is in the way and cannot be moved aside");
    engine::log(engine::LogLevel::Error, "ranking",
                name + " is damaged (" + damage + ") and cannot be moved aside (" +
                    std::strerror(errno) + "); it is kept and not written over");
  }
}

void RankingBoards::saveNothing(std::string reason) {
  // The first reason stays, so one given before load() is not replaced by one that load() finds.
  if (notSaving_.empty()) {
    notSaving_ = std::move(reason);
  }
}

void RankingBoards::submit(int board, int value) {
  if (board < 0 || board >= kBoardCount) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "no board " + std::to_string(board) + " (boards are 0 to 8); value dropped");
    return;
  }
  BoardRecord& record = records_[static_cast<std::size_t>(board)];
  // A tie changes nothing, so the date remains the day the value was first reached, and the file
  // is not rewritten.
  if (record.best && value <= *record.best) {
    return;
  }
  // The old best must be copied before it is overwritten: 150 sent to a board at 120 leaves best
  // 150, previous 120.
  record.previous = record.best;
  record.best = value;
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
    out << "  " << board << "  " << std::left << std::setw(32) << kBoardNames[board];
    const BoardRecord& record = records_[static_cast<std::size_t>(board)];
    // Eleven columns hold the longest 32-bit value, -2147483648. setw covers just the next item,
    // so it is set again for each column.
    out << std::right << std::setw(11) << (record.best ? std::to_string(*record.best) : "-");
    if (record.best) {
      out << "  " << (record.date.empty() ? "-" : record.date) << "  previous "
          << (record.previous ? std::to_string(*record.previous) : "-");
    }
    out << '\n';
  }
}

bool RankingBoards::save() {
  if (path_.empty()) {
    // Boards kept in memory only have nothing to write, which counts as success.
    return true;
  }
  if (!notSaving_.empty()) {
    // exchange sets the flag and returns its old value, so the warning appears at the first
    // refused write and not at later ones.
    if (!std::exchange(toldNotSaving_, true)) {
      engine::log(engine::LogLevel::Warning, "ranking",
                  "not saving the boards to " + engine::quotedPath(path_) + ": " + notSaving_ +
                      "; they stay in memory");
    }
    return false;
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
