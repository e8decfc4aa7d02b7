// The rank index of the embedded default: every board's rows in memory, in standing order, in one
// process beside its SQLite file. Built from the database at start; a read takes a shared lock,
// a committed change the exclusive one.
#pragma once

#include <array>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ranking/boards.h"
#include "ranking/service/ordered_blocks.h"
#include "ranking/service/rank_index.h"

namespace ranking {

class MemoryRanks final : public RankIndex {
 public:
  MemoryRanks();
  MemoryRanks(const MemoryRanks&) = delete;
  MemoryRanks& operator=(const MemoryRanks&) = delete;

  std::string_view kind() const override { return "memory"; }
  void rebuild(Connection& connection) override;
  std::optional<std::vector<BoardView>> top(std::span<const Board> boards, int count,
                                            const std::optional<std::string>& playerKey) override;
  std::optional<BoardView> around(const Board& board, int count,
                                  const std::string& playerKey) override;
  void apply(const std::vector<PlayerChange>& changes) override;
  void forget(const std::string& playerKey) override;

 private:
  // A player's 64 hex digits as the 32 bytes they spell: byte order is the digits' order.
  using Key = std::array<unsigned char, 32>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Player {
    Key key{};
    std::string name;
    // 0 where the player holds no value (every board's values start at 1).
    std::array<std::int64_t, kBoardCount> value{};
    std::array<std::int64_t, kBoardCount> reachedAt{};
    bool live = false;
  };
  struct Entry {
    std::int64_t value;
    std::int64_t reachedAt;
    std::uint32_t player;
  };
  // The boards' order: higher values first, then whoever reached it first, then by key.
  struct StandingOrder {
    const std::vector<Player>* players;
    bool operator()(const Entry& left, const Entry& right) const;
  };
  using Rows = OrderedBlocks<Entry, StandingOrder>;

  std::uint32_t playerFor(const Key& key);
  BoardView view(const Board& board, std::size_t first, std::size_t count,
                 std::optional<std::uint32_t> you) const;
  std::optional<std::uint32_t> find(const std::string& playerKey) const;

  mutable std::shared_mutex mutex_;
  std::vector<Player> players_;
  std::vector<std::uint32_t> freePlayers_;
  std::unordered_map<Key, std::uint32_t, KeyHash> byKey_;
  std::array<Rows, kBoardCount> boards_;
};

}  // namespace ranking
