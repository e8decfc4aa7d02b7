/*
 * Draws come from a queue of scripted values first, then from the generator of the sequence asked.
 * The queue and the default sequence live in one process-wide state, and the free functions work
 * on that sequence. Seeding replaces the generator's words but leaves the queue alone. There is no
 * locking here, so draws from several threads need outside ordering.
 */
#include "engine/core/random.h"

#include <chrono>
#include <deque>
#include <optional>

namespace engine {
namespace {

struct RandomState {
  RandomSequence generator;
  // Shared by every RandomSequence: whichever draws first takes the front value.
  std::deque<std::uint32_t> scripted;
};

RandomState& state() {
  static RandomState instance;
  return instance;
}

std::optional<std::uint32_t> takeScripted() {
  RandomState& random = state();
  if (random.scripted.empty()) {
    return std::nullopt;
  }
  const std::uint32_t value = random.scripted.front();
  random.scripted.pop_front();
  return value;
}

// k must lie in 1 ... 31, as a shift by 32 is undefined; rotl(0x80000001, 1) gives 3.
std::uint32_t rotl(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

std::uint64_t splitmix(std::uint64_t& value) {
  value += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = value;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// xoshiro128** by Blackman and Vigna: small, fast and of good quality for game choices.
void RandomSequence::reseed(std::uint64_t seed) {
  // splitmix64 spreads any seed, including 0, over the whole state.
  for (std::uint32_t& word : state_) {
    // Each call advances the local copy of seed, so the four words differ; the low 32 bits are
    // kept.
    word = static_cast<std::uint32_t>(splitmix(seed));
  }
}

std::uint32_t RandomSequence::generated() {
  // Both result and t need state_[1] as it was before the mixing below.
  const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 11);
  return result;
}

std::uint32_t RandomSequence::next() {
  if (const auto scripted = takeScripted()) {
    return *scripted;
  }
  return generated();
}

int RandomSequence::below(int range) {
  // Returns without drawing, so a scripted value stays queued for the next real choice.
  if (range <= 1) {
    return 0;
  }
  // The unsigned modulo keeps the result in 0 ... range - 1; a drawn 7 with range 3 gives 1.
  return static_cast<int>(next() % static_cast<std::uint32_t>(range));
}

std::uint32_t randomValue() {
  return state().generator.next();
}

int randomBelow(int range) {
  return state().generator.below(range);
}

void seedRandom(std::uint64_t seed) {
  state().generator.reseed(seed);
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
  random.scripted.insert(random.scripted.end(), values.begin(), values.end());
}

void clearScriptedRandom() {
  state().scripted.clear();
}

std::uint64_t derivedSeed() {
  // The generator's own values: any scripted for a test stay for the draws they were meant for.
  RandomSequence& generator = state().generator;
  // Drawn in its own statement, because the order of two calls within one expression is not fixed.
  const std::uint64_t high = generator.generated();
  return (high << 32) | generator.generated();
}

}  // namespace engine
