/*
 * Keeps the best value of each ranking board in memory and in a small text file. `load` replaces
 * the values in memory with what `parseRankingFile` makes of the file; `submit` raises a value and
 * at once has `save` write the whole file anew through `formatRankingFile`. With an empty path
 * nothing is read or written, and the values last as long as the object.
 */
#include "desktop/ranking_boards.h"

#include <charconv>
#include <iomanip>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"

namespace desktop {
namespace {

// The position in this table is the board number used in the file and by `submit`, so reordering
// the names would relabel values already saved.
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

// The whole text must be one number: "12" passes, while "12x", " 12", "+12", an empty text or a
// value too large for the type fails.
template <typename Number>
bool parse(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

}  // namespace

RankingFileContent parseRankingFile(std::string_view text) {
  RankingFileContent content;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // A last line without a newline is still read; the text is then empty and the loop ends.
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::size_t space = line.find(' ');
    int board = -1;
    int value = 0;
    // "3 1500" gives board 3 the value 1500. A second space or a carriage return at the end makes
    // the line a problem, which is noted while reading goes on.
    if (space == std::string_view::npos || !parse(line.substr(0, space), board) ||
        !parse(line.substr(space + 1), value) || board < 0 || board >= kRankingBoardCount) {
      content.problems.push_back("line " + std::to_string(lineNumber) + " is not 'BOARD VALUE'");
      continue;
    }
    auto& slot = content.best[static_cast<std::size_t>(board)];
    // When a board is listed twice the larger value wins, in whichever order they stand. The first
    // is taken whatever its sign.
    if (!slot || value > *slot) {
      slot = value;
    }
  }
  return content;
}

std::string formatRankingFile(const BoardValues& best) {
  std::string text = "# PawSprint ranking boards: BOARD BEST\n";
  for (int board = 0; board < kRankingBoardCount; ++board) {
    // A board without a value gets no line, so it is read back as empty and not as 0.
    if (const auto value = best[static_cast<std::size_t>(board)]) {
      text += std::to_string(board) + ' ' + std::to_string(*value) + '\n';
    }
  }
  return text;
}

void RankingBoards::load() {
  // Cleared first, so a missing or unreadable file leaves empty boards and not the earlier values.
  best_.fill(std::nullopt);
  if (path_.empty()) {
    return;
  }
  const auto text = engine::readFile(path_);
  if (!text) {
    return;
  }
  RankingFileContent content = parseRankingFile(*text);
  for (const std::string& problem : content.problems) {
    engine::log(engine::LogLevel::Warning, "ranking",
                engine::quotedPath(path_) + " " + problem + "; skipped");
  }
  // Skipped lines are not kept: the next save writes the file from these values alone.
  best_ = content.best;
}

void RankingBoards::submit(int board, int value) {
  if (board < 0 || board >= kBoardCount) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "no board " + std::to_string(board) + " (boards are 0 to 8); value dropped");
    return;
  }
  auto& slot = best_[static_cast<std::size_t>(board)];
  // An equal value changes nothing and spares a write.
  if (slot && value <= *slot) {
    return;
  }
  slot = value;
  // The result is not needed here: `save` logs a failure, and the value stays in memory.
  save();
}

std::string_view RankingBoards::boardName(int board) {
  return board >= 0 && board < kBoardCount ? kBoardNames[board] : "";
}

std::optional<int> RankingBoards::best(int board) const {
  if (board < 0 || board >= kBoardCount) {
    return std::nullopt;
  }
  return best_[static_cast<std::size_t>(board)];
}

void RankingBoards::print(std::ostream& out) const {
  out << "Ranking (kept in " << (path_.empty() ? "memory only" : path_) << ")\n";
  for (int board = 0; board < kBoardCount; ++board) {
    // `setw` holds for the next item only, so it is repeated for each column. The longest name has
    // 30 characters, and 11 fit the lowest int with its sign.
    out << "  " << board << "  " << std::left << std::setw(32) << kBoardNames[board];
    if (const auto value = best_[static_cast<std::size_t>(board)]) {
      out << std::right << std::setw(11) << *value << '\n';
    } else {
      out << std::right << std::setw(11) << "-" << '\n';
    }
  }
}

bool RankingBoards::save() const {
  if (path_.empty()) {
    return true;
  }
  // The same steps as the save file: an interrupted write leaves the previous boards.
  if (const auto problem = engine::replaceFile(path_, formatRankingFile(best_))) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "cannot save the boards to " + engine::quotedPath(path_) + ": " + *problem +
                    "; they stay in memory");
    return false;
  }
  return true;
}

}  // namespace desktop
