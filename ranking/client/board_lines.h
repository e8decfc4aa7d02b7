// The small text the boards are kept in on the player's machine (the local boards, the queue of
// unsent values): one "BOARD VALUE" line per board, '#' starting a comment. The local boards add
// more fields after the value.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ranking {

/// Calls `keep(board, value)` for each "BOARD VALUE" line of `content` with a board from 0 to 8;
/// a line that is not one, or that `keep` refuses (returns false for), is logged with `path` and
/// its number and skipped. Empty lines and comments are passed over.
void readBoardLines(std::string_view content, std::string_view path,
                    const std::function<bool(int board, std::int64_t value)>& keep);

/// As readBoardLines, for lines that may carry more after the value ("BOARD VALUE REST"):
/// `keep(board, value, rest, lineNumber)` gets the text after the value's space, empty for a
/// line of two fields.
void readBoardLinesWithRest(std::string_view content, std::string_view path,
                            const std::function<bool(int board, std::int64_t value,
                                                     std::string_view rest, int lineNumber)>& keep);

}  // namespace ranking
