// Feeds arbitrary bytes to what the game reads of the online ranking: a service's standings
// answer, the player's "BOARD VALUE" files and a display name. Beyond "no crash, no sanitizer
// report": whatever comes out must be what a panel can show safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "ranking/client/board_lines.h"
#include "ranking/client/ranking_client.h"
#include "ranking/player_name.h"

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (const auto standings = ranking::parseStandings(input)) {
    for (const ranking::GlobalBoard& board : *standings) {
      require(board.rows.size() <= 100);
      for (const ranking::GlobalRow& row : board.rows) {
        require(row.name == "?" || !ranking::nameProblem(row.name));
      }
    }
  }

  ranking::readBoardLines(input, "fuzz", [](int board, std::int64_t) {
    require(board >= 0 && board <= 8);
    return true;
  });

  if (!ranking::nameProblem(input)) {
    require(!input.empty() && input.size() <= 16 * 4);
    for (const char c : input) {
      require(c != '<' && c != '>' && c != '&' && c != '"' &&
              static_cast<unsigned char>(c) >= 0x20);
    }
  }
  return 0;
}
