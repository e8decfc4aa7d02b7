// A Lua script run in Redis by its SHA-1 (EVALSHA), loaded again when the server forgot it (a
// restart, SCRIPT FLUSH).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "ranking/service/redis_client.h"

namespace ranking {

class RedisScript {
 public:
  explicit RedisScript(std::string source) : source_(std::move(source)) {}

  /// Runs the script with `keys` and `arguments`; throws RedisError when it failed.
  RedisReply run(RedisClient& redis, const std::vector<std::string>& keys,
                 const std::vector<std::string>& arguments);

  struct Call {
    std::vector<std::string> keys;
    std::vector<std::string> arguments;
  };
  /// Runs the script once per call, in one pipeline; throws RedisError when any failed.
  void runAll(RedisClient& redis, const std::vector<Call>& calls);

  /// The EVALSHA command of one run, for a pipeline; call load() once before.
  RedisCommand command(const std::vector<std::string>& keys,
                       const std::vector<std::string>& arguments);
  void load(RedisClient& redis);

 private:
  std::string sha();

  std::string source_;
  std::mutex mutex_;
  std::string sha_;
};

}  // namespace ranking
