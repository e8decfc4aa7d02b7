// How often one caller may do something: a bucket of `burst` tokens per key that refills at
// `burst` per `period`. Keys are player keys or addresses; the number of buckets kept is bounded,
// so a flood of new keys cannot grow the service's memory without limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ranking {

struct Rate {
  int burst = 10;
  std::chrono::seconds period{60};
};

/// "COUNT/SECONDS" ("10/60": ten at once, ten more a minute), or nothing when it is not that form.
std::optional<Rate> parseRate(std::string_view text);

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(Rate rate, std::size_t maxKeys = 100'000) : rate_(rate), maxKeys_(maxKeys) {}

  /// Takes one token of `key` at `now`. Nothing when allowed, else how long until one is back.
  std::optional<std::chrono::seconds> take(std::string_view key, Clock::time_point now);

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };

  double refill(Bucket& bucket, Clock::time_point now) const;
  void makeRoom(Clock::time_point now);

  Rate rate_;
  std::size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace ranking
