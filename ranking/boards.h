// The nine ranking boards the game sends to, and what a value on each can be: the rules both the
// service (to refuse what no game can produce) and the clients (to keep their queue) follow.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue_tables.h"

namespace ranking {

inline constexpr int kBoardCount = 9;

/// A best distance is the player's record and may stay put between runs; a total only grows.
enum class BoardKind { Best, Total };

struct Board {
  int id;
  /// Short name used in URLs of the service and in its messages.
  std::string_view key;
  BoardKind kind;
  /// The largest value the game can produce (counters stop at 999,999,999; one per trophy of
  /// the catalogue).
  std::int64_t maximum;
};

inline constexpr std::int64_t kCounterCap = 999'999'999;

// clang-format off
inline constexpr std::array<Board, kBoardCount> kBoards{{
    {0, "easy",          BoardKind::Best,  kCounterCap},
    {1, "normal",        BoardKind::Best,  kCounterCap},
    {2, "hard",          BoardKind::Best,  kCounterCap},
    {3, "easy-secret",   BoardKind::Best,  kCounterCap},
    {4, "normal-secret", BoardKind::Best,  kCounterCap},
    {5, "hard-secret",   BoardKind::Best,  kCounterCap},
    {6, "total-distance", BoardKind::Total, kCounterCap},
    {7, "trophies",      BoardKind::Total, pawsprint::catalogue::kTrophyCount},
    {8, "total-fish",    BoardKind::Total, kCounterCap},
}};
// clang-format on

/// The board that holds the lifetime distance: no best distance can exceed it.
inline constexpr int kTotalDistanceBoard = 6;
inline constexpr int kTrophyBoard = 7;
inline constexpr int kTotalFishBoard = 8;

/// The board `id`, or nothing when there is no such board.
std::optional<Board> boardById(std::int64_t id);
/// The board named `key` ("hard-secret") or numbered ("5"), or nothing.
std::optional<Board> boardByName(std::string_view name);

/// Why `value` cannot be on `board` (the game sends only 1 up to the board's maximum), or nothing
/// when it can.
std::optional<std::string> valueProblem(const Board& board, std::int64_t value);

}  // namespace ranking
