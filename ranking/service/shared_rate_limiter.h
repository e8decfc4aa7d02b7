// A rate limit that every process of the service counts together: the same bucket of tokens as
// RateLimiter, kept in Redis and taken by a Lua script on Redis' own clock. Without Redis, or
// while it cannot be reached, each process counts on its own (the limit then holds per process).
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ranking/service/rate_limiter.h"
#include "ranking/service/redis_client.h"
#include "ranking/service/redis_script.h"

namespace ranking {

class SharedRateLimiter {
 public:
  /// `name` tells this limit's buckets from the others' in Redis; `redis` may be null.
  SharedRateLimiter(Rate rate, std::string name, RedisClient* redis);

  /// As RateLimiter::take.
  std::optional<std::chrono::seconds> take(std::string_view key,
                                           RateLimiter::Clock::time_point now);

 private:
  Rate rate_;
  RateLimiter local_;
  std::string prefix_;
  RedisClient* redis_;
  RedisScript script_;
  std::atomic<bool> warned_{false};
  // Until when (the clock's ticks) Redis is not asked, after it failed.
  std::atomic<RateLimiter::Clock::rep> retryAt_{0};
};

}  // namespace ranking
