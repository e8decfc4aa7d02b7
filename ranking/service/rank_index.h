// Where the service reads ranks from instead of counting rows: an order-statistic index of every
// board, kept beside the durable store and fed each committed change of a player's board values.
// In memory for one process (rebuilt from the database at start), or in Redis shared by several.
// The store stays the truth: an index that cannot answer (Redis away, or rebuilding after it lost
// its data) says so, and the store answers by counting.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/service/board_view.h"
#include "ranking/service/database.h"

namespace ranking {

/// A board value of a player as the store now holds it.
struct BoardValue {
  int board;
  std::int64_t value;
  /// When it was reached (milliseconds since 1970): among equal values the earlier stands higher.
  std::int64_t reachedAt;
};

/// What one committed submission changed for a player.
struct PlayerChange {
  std::string playerKey;
  /// The player's name: the one sent, or the default one of a new player.
  std::string name;
  /// True when `name` was sent (it replaces the one held); else it is only a new player's.
  bool renamed;
  /// The boards whose value rose.
  std::vector<BoardValue> values;
};

/// Every row of `scores` with its player's name, in pages, for an index built from the store.
/// `each` is called once per row; returns the number of rows.
std::int64_t readAllScores(Connection& connection,
                           const std::function<void(const std::string& playerKey,
                                                    const std::string& name, BoardValue)>& each);

class RankIndex {
 public:
  virtual ~RankIndex() = default;

  /// "memory" or "redis", for the health answer and the log.
  virtual std::string_view kind() const = 0;

  /// False while the index cannot answer (reads are then counted in the store).
  virtual bool answering() const { return true; }

  /// Makes the index whole at the service's start: built from the store (through `connection`)
  /// unless it already is (a shared index another process built).
  virtual void start(Connection& connection) { rebuild(connection); }

  /// Replaces what the index holds with the store's rows (through `connection`).
  virtual void rebuild(Connection& connection) = 0;

  /// The first `count` rows of each of `boards`, and the standing of `playerKey` when given.
  /// Nothing when the index cannot answer at the moment.
  virtual std::optional<std::vector<BoardView>> top(
      std::span<const Board> boards, int count, const std::optional<std::string>& playerKey) = 0;

  /// Up to `count` rows either side of `playerKey` on `board`; nothing when it cannot answer.
  virtual std::optional<BoardView> around(const Board& board, int count,
                                          const std::string& playerKey) = 0;

  /// Takes in committed changes. A value only ever replaces a lower one, so changes applied in
  /// another order than their commits (two processes, two threads) end the same.
  virtual void apply(const std::vector<PlayerChange>& changes) = 0;

  /// Removes every row of the player (their data was deleted from the store).
  virtual void forget(const std::string& playerKey) = 0;
};

}  // namespace ranking
