// The rank index shared by several service processes: each board a Redis sorted set (score the
// negated value, member the moment it was reached, 8 bytes big-endian, then the player's 32-byte
// key, so equal values list whoever was first, then by key, as the store orders them), each
// player a small hash (the member held on each board), one hash all names. Reads run as one Lua
// script (atomic, one round trip for all nine boards); a committed change as another that only ever
// raises a value, so processes applying changes in any order agree.
//
// The store stays the truth. The index is rebuilt from it (one process at a time, under a lock in
// Redis) at the first start, by `--rebuild-ranks`, and whenever Redis lost its data or came back
// from an older snapshot: the "ready" key names the Redis server (its run_id) the index was built
// on, and a watcher compares it each second. Until the index is whole, reads count in the store.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "ranking/service/rank_index.h"
#include "ranking/service/redis_client.h"
#include "ranking/service/redis_script.h"

namespace ranking {

class RedisRanks final : public RankIndex {
 public:
  /// `pool` is the store's, for rebuilds the watcher starts; `prefix` begins every key.
  RedisRanks(RedisClient& redis, ConnectionPool& pool, std::string prefix = "pawsprint-ranking:");
  ~RedisRanks() override;
  RedisRanks(const RedisRanks&) = delete;
  RedisRanks& operator=(const RedisRanks&) = delete;

  std::string_view kind() const override { return "redis"; }
  void start(Connection& connection) override;
  void rebuild(Connection& connection) override;
  std::optional<std::vector<BoardView>> top(std::span<const Board> boards, int count,
                                            const std::optional<std::string>& playerKey) override;
  std::optional<BoardView> around(const Board& board, int count,
                                  const std::string& playerKey) override;
  void apply(const std::vector<PlayerChange>& changes) override;
  void forget(const std::string& playerKey) override;

  /// True while reads come from Redis (the index is whole).
  bool ready() const { return ready_; }
  bool answering() const override { return ready_; }

 private:
  std::optional<std::vector<BoardView>> read(std::string_view mode, std::span<const Board> boards,
                                             int count,
                                             const std::optional<std::string>& playerKey);
  std::string serverId();
  /// True when the index was built on the Redis server now running.
  bool built();
  /// Rebuilds when no other process is at it; false when one is.
  bool rebuildUnderLock(Connection& connection);
  void watch();
  void missed(const char* what, const RedisError& error);

  RedisClient& redis_;
  ConnectionPool& pool_;
  const std::string prefix_;
  RedisScript readScript_;
  RedisScript applyScript_;
  RedisScript forgetScript_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> rebuildWanted_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace ranking
