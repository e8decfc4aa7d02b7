// Text from outside (a file's bytes, a path, an argument) shown in a log line or an error message:
// in single quotes, control bytes and bytes above 126 escaped (\n, \t, \xNN), and cut short, so
// that no input can move a terminal's cursor, change its colours or make a line of megabytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Bytes of input shown before the rest is summarised as "... (N bytes)".
constexpr std::size_t kQuotedTextLength = 120;

/// Bytes of a path shown: as long as the system allows one to be, so a path is never cut.
constexpr std::size_t kQuotedPathLength = 4096;

/// 'text' with every byte outside printable ASCII escaped and at most `longest` input bytes shown.
std::string quotedText(std::string_view text, std::size_t longest = kQuotedTextLength);

/// quotedText for a file-system path.
inline std::string quotedPath(std::string_view path) {
  return quotedText(path, kQuotedPathLength);
}

}  // namespace engine
