/*
 * Serves draws from a queue of scripted values first and from a seeded generator once the queue is
 * empty. Both live in one process-wide state, and seeding leaves the queue untouched.
 */
#include "engine/core/random.h"

#include <chrono>
#include <deque>

namespace engine {
namespace {

// xoshiro128** by Blackman and Vigna: small, fast and of good quality for game choices.
class Generator {
 public:
  void seed(std::uint64_t value) {
    // splitmix64 spreads any seed, including 0, over the whole state.
    for (std::uint32_t& word : state_) {
      value += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = value;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
  }

  std::uint32_t next() {
    const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
    // Taken before state_[1] changes below; the order of these updates defines the sequence.
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
  }

 private:
  // k must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined.
  static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  std::uint32_t state_[4] = {1, 2, 3, 4};
};

struct RandomState {
  Generator generator;
  std::deque<std::uint32_t> scripted;
};

// Seeded with 0 on first use, so a run that never seeds repeats the same sequence.
RandomState& state() {
  static RandomState instance = [] {
    RandomState fresh;
    fresh.generator.seed(0);
    return fresh;
  }();
  return instance;
}

}  // namespace

std::uint32_t randomValue() {
  RandomState& random = state();
  // A scripted draw does not advance the generator, whose sequence later continues where it
  // stopped.
  if (!random.scripted.empty()) {
    const std::uint32_t value = random.scripted.front();
    random.scripted.pop_front();
    return value;
  }
  return random.generator.next();
}

int randomBelow(int range) {
  // Returns without drawing, so a scripted value stays queued for the next real choice. Otherwise
  // a drawn 7 with range 3 gives 1.
  if (range <= 1) {
    return 0;
  }
  return static_cast<int>(randomValue() % static_cast<std::uint32_t>(range));
}

void seedRandom(std::uint64_t seed) {
  state().generator.seed(seed);
}

std::uint64_t seedRandomFromClock() {
  const auto seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                 std::chrono::system_clock::now().time_since_epoch().count());
  seedRandom(seed);
  return seed;
}

void scriptRandom(std::vector<std::uint32_t> values) {
  RandomState& random = state();
  // Appends behind values still waiting, so successive scripts play in order.
  random.scripted.insert(random.scripted.end(), values.begin(), values.end());
}

void clearScriptedRandom() {
  state().scripted.clear();
}

}  // namespace engine
