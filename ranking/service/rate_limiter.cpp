/*
 * Limits callers with token buckets that have no timer: a bucket catches up on the time gone by
 * when it is next touched. take() holds the mutex throughout, and refill() and makeRoom() rely on
 * that.
 */
#include "ranking/service/rate_limiter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace ranking {

std::optional<Rate> parseRate(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    return std::nullopt;
  }
  int count = 0;
  int seconds = 0;
  const auto number = [](std::string_view part, int& value) {
    const char* end = part.data() + part.size();
    const auto [stop, error] = std::from_chars(part.data(), end, value);
    // The whole part must be a positive number: "10/60" passes, "10/60s" and "0/60" do not. A
    // period of zero would make refill() divide by zero.
    return error == std::errc{} && stop == end && !part.empty() && value > 0;
  };
  if (!number(text.substr(0, slash), count) || !number(text.substr(slash + 1), seconds)) {
    return std::nullopt;
  }
  return Rate{count, std::chrono::seconds(seconds)};
}

double RateLimiter::refill(Bucket& bucket, Clock::time_point now) const {
  const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  const double perSecond = rate_.burst / std::chrono::duration<double>(rate_.period).count();
  // With 10 per 60 seconds, a bucket at 4 tokens holds 6 after 12 seconds. A now earlier than the
  // last update adds nothing.
  bucket.tokens = std::min<double>(rate_.burst, bucket.tokens + std::max(0.0, elapsed) * perSecond);
  bucket.updated = now;
  return perSecond;
}

void RateLimiter::makeRoom(Clock::time_point now) {
  // Full buckets carry no memory of the past: dropping them changes nothing.
  for (auto entry = buckets_.begin(); entry != buckets_.end();) {
    refill(entry->second, now);
    entry = entry->second.tokens >= rate_.burst ? buckets_.erase(entry) : std::next(entry);
  }
  // Still too many (a flood of fresh keys): forget arbitrary ones rather than grow further.
  while (buckets_.size() >= maxKeys_) {
    buckets_.erase(buckets_.begin());
  }
}

std::optional<std::chrono::seconds> RateLimiter::take(std::string_view key, Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  auto found = buckets_.find(std::string(key));
  if (found == buckets_.end()) {
    if (buckets_.size() >= maxKeys_) {
      makeRoom(now);
    }
    found = buckets_.emplace(std::string(key), Bucket{static_cast<double>(rate_.burst), now}).first;
  }
  Bucket& bucket = found->second;
  const double perSecond = refill(bucket, now);
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return std::nullopt;
  }
  const double wait = (1.0 - bucket.tokens) / perSecond;
  // Rounded up so the token is there after the wait: at 0.4 tokens and 10 per 60 seconds, 3.6
  // becomes 4.
  return std::chrono::seconds(static_cast<long long>(std::ceil(wait)));
}

}  // namespace ranking
