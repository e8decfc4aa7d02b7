/*
 * Splits the text into lines, cuts each at its first two spaces and hands board, value and rest to
 * the caller's keep function. A malformed line costs only itself: it is logged and reading goes
 * on. The two-field reader is the general one with a keep that also refuses any rest.
 */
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

void readBoardLinesWithRest(
    std::string_view content, std::string_view path,
    const std::function<bool(int board, std::int64_t value, std::string_view rest, int lineNumber)>&
        keep) {
  int lineNumber = 0;
  while (!content.empty()) {
    // A last line without a newline ends at the end of the text; the same clamp below keeps
    // remove_prefix in range.
    const std::size_t end = std::min(content.find('\n'), content.size());
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(std::min(end + 1, content.size()));
    ++lineNumber;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    // For "3 500 x" valueEnd is 5 and the rest is "x"; for "3 500" it is the line's length and the
    // rest is empty.
    const std::size_t space = line.find(' ');
    const std::size_t valueEnd =
        space == std::string_view::npos ? space : std::min(line.find(' ', space + 1), line.size());
    // A second space must be followed by something.
    const bool restMissing = valueEnd != std::string_view::npos && valueEnd + 1 == line.size();
    int board = -1;
    std::int64_t value = 0;
    // The order matters: the missing space is ruled out before space + 1 is used, and keep comes
    // last so it sees only valid boards.
    if (space == std::string_view::npos || restMissing ||
        !parseNumber(line.substr(0, space), board) ||
        !parseNumber(line.substr(space + 1, valueEnd - space - 1), value) || !boardById(board) ||
        !keep(board, value, line.substr(std::min(valueEnd + 1, line.size())), lineNumber)) {
      engine::log(engine::LogLevel::Warning, "ranking",
                  std::string(path) + " line " + std::to_string(lineNumber) +
                      " is not 'BOARD VALUE'; skipped");
    }
  }
}

void readBoardLines(std::string_view content, std::string_view path,
                    const std::function<bool(int board, std::int64_t value)>& keep) {
  readBoardLinesWithRest(content, path,
                         [&keep](int board, std::int64_t value, std::string_view rest, int) {
                           return rest.empty() && keep(board, value);
                         });
}

}  // namespace ranking
