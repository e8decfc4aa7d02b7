#include "host/ranking_boards.h"

#include <iomanip>
#include <limits>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"
#include "ranking/client/board_lines.h"

namespace host {
namespace {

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

}  // namespace

BoardValues parseRankingFile(std::string_view text, std::string_view path) {
  BoardValues best{};
  ranking::readBoardLines(text, path, [&best](int board, std::int64_t value) {
    // The game's values are 32-bit integers.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      return false;
    }
    auto& slot = best[static_cast<std::size_t>(board)];
    if (!slot || value > *slot) {
      slot = static_cast<int>(value);
    }
    return true;
  });
  return best;
}

std::string formatRankingFile(const BoardValues& best) {
  std::string text = "# PawSprint ranking boards: BOARD BEST\n";
  for (int board = 0; board < kRankingBoardCount; ++board) {
    if (const auto value = best[static_cast<std::size_t>(board)]) {
      text += std::to_string(board) + ' ' + std::to_string(*value) + '\n';
    }
  }
  return text;
}

void RankingBoards::load() {
  best_.fill(std::nullopt);
  if (path_.empty()) {
    return;
  }
  if (const auto text = engine::readFile(path_)) {
    best_ = parseRankingFile(*text, path_);
  }
}

void RankingBoards::submit(int board, int value) {
  if (board < 0 || board >= kBoardCount) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "no board " + std::to_string(board) + " (boards are 0 to 8); value dropped");
    return;
  }
  auto& slot = best_[static_cast<std::size_t>(board)];
  if (slot && value <= *slot) {
    return;
  }
  slot = value;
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

}  // namespace host
