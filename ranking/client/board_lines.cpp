#include "ranking/client/board_lines.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "ranking/boards.h"

namespace ranking {
namespace {

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

}  // namespace

void readBoardLines(std::string_view content, std::string_view path,
                    const std::function<bool(int board, std::int64_t value)>& keep) {
  int lineNumber = 0;
  while (!content.empty()) {
    const std::size_t end = std::min(content.find('\n'), content.size());
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(std::min(end + 1, content.size()));
    ++lineNumber;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::size_t space = line.find(' ');
    int board = -1;
    std::int64_t value = 0;
    if (space == std::string_view::npos || !parseNumber(line.substr(0, space), board) ||
        !parseNumber(line.substr(space + 1), value) || !boardById(board) || !keep(board, value)) {
      engine::log(engine::LogLevel::Warning, "ranking",
                  std::string(path) + " line " + std::to_string(lineNumber) +
                      " is not 'BOARD VALUE'; skipped");
    }
  }
}

}  // namespace ranking
