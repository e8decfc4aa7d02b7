/*
 * Limits how often a key may act, with a token bucket kept in Redis so that processes using the
 * same prefix share one count. take() runs a Lua script that refills and spends the bucket in one
 * atomic step, on Redis' own clock. When Redis fails, or none was given, the limiter inside this
 * process decides instead.
 */
#include "ranking/service/shared_rate_limiter.h"

#include <cstdio>

namespace ranking {
namespace {

// KEYS[1]: the bucket. ARGV: burst, period in milliseconds. Returns the milliseconds until a
// token is back, 0 when one was taken.
constexpr const char* kTakeScript = R"lua(
local burst, period = tonumber(ARGV[1]), tonumber(ARGV[2])
local clock = redis.call('TIME')
local now = tonumber(clock[1]) * 1000 + math.floor(tonumber(clock[2]) / 1000)
local held = redis.call('HMGET', KEYS[1], 't', 'a')
local tokens, at = tonumber(held[1]), tonumber(held[2])
if not tokens then tokens, at = burst, now end
tokens = math.min(burst, tokens + math.max(0, now - at) * burst / period)
local wait = 0
if tokens >= 1 then
  tokens = tokens - 1
else
  wait = math.ceil((1 - tokens) * period / burst)
end
redis.call('HSET', KEYS[1], 't', tostring(tokens), 'a', now)
-- A bucket left alone for a period is full again: it need not be kept.
redis.call('PEXPIRE', KEYS[1], period)
return wait
)lua";

// How long take() leaves Redis alone after a failure, counting locally meanwhile.
constexpr std::chrono::seconds kRetryAfter{1};

}  // namespace

SharedRateLimiter::SharedRateLimiter(Rate rate, std::string name, RedisClient* redis)
    : rate_(rate),
      local_(rate),
      prefix_("pawsprint-ranking:limit:" + name + ":"),
      redis_(redis),
      script_(kTakeScript) {}

std::optional<std::chrono::seconds> SharedRateLimiter::take(std::string_view key,
                                                            RateLimiter::Clock::time_point now) {
  if (redis_ != nullptr &&
      now >= RateLimiter::Clock::time_point(RateLimiter::Clock::duration(retryAt_.load()))) {
    try {
      const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(rate_.period);
      const std::int64_t wait =
          script_
              .run(*redis_, {prefix_ + std::string(key)},
                   {std::to_string(rate_.burst), std::to_string(period.count())})
              .asInteger();
      // Lets the next outage be logged again.
      warned_ = false;
      if (wait <= 0) {
        return std::nullopt;
      }
      // Rounds up to whole seconds, so a client is not told to return too early: at 10/60 an empty
      // bucket waits 6000 ms, giving 6, while 6001 ms gives 7.
      return std::chrono::seconds((wait + 999) / 1000);
    } catch (const RedisError& error) {
      // Redis away: the next requests do not wait for it again for a while.
      retryAt_ = (now + kRetryAfter).time_since_epoch().count();
      // exchange returns the earlier value, so among threads failing together only one prints.
      if (!warned_.exchange(true)) {
        std::fprintf(stderr, "ranking: limits counted by this process alone for now: %s\n",
                     error.what());
      }
    }
  }
  return local_.take(key, now);
}

}  // namespace ranking
