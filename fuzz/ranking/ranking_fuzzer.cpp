// Feeds arbitrary bytes to the desktop's ranking-file reader. Beyond "no crash, no sanitizer
// report": each skipped line is logged in a short printable line that never copies the file, and
// the boards read, written out again and read back, are the same boards with nothing skipped and
// a check that holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "host/ranking_boards.h"

namespace {

std::size_t logged = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool sinkInstalled = [] {
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view message) {
      ++logged;
      if (message.size() > 128 || !std::all_of(message.begin(), message.end(),
                                               [](char c) { return c >= ' ' && c <= '~'; })) {
        std::abort();  // problems name the line; they never copy the file's bytes
      }
    });
    return true;
  }();
  (void)sinkInstalled;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const host::BoardRecords best = host::parseRankingFile(bytes, "ranking.txt");
  logged = 0;
  const host::RankingFileContent again =
      host::readRankingFile(host::formatRankingFile(best), "ranking.txt");
  if (again.records != best || !again.damage.empty() || logged != 0) {
    std::abort();  // what the boards write must read back as the same, sound boards
  }
  return 0;
}
