// Feeds arbitrary bytes to the ranking-file reader. Beyond "no crash, no sanitizer report": each
// skipped line is named in a short printable problem, and the boards read, written out again and
// read back, are the same boards with no problem.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop/ranking_boards.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const desktop::RankingFileContent content = desktop::parseRankingFile(bytes);
  for (const std::string& problem : content.problems) {
    if (problem.empty() || problem.size() > 64 ||
        !std::all_of(problem.begin(), problem.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
      std::abort();  // problems name the line; they never copy the file's bytes
    }
  }
  const desktop::RankingFileContent again =
      desktop::parseRankingFile(desktop::formatRankingFile(content.best));
  if (again.best != content.best || !again.problems.empty()) {
    std::abort();  // what the boards write must read back as the same boards
  }
  return 0;
}
