// The one process-wide source of uniform 32-bit random values. Seeded from the clock at launch;
// the desktop program can fix the seed, and tests can script the exact values drawn next.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// The next uniform value in 0 ... 2^32 - 1. Scripted values, if any, come first, in order.
std::uint32_t randomValue();

/// The next value taken modulo `range` (range > 0), as the game draws its small choices.
int randomBelow(int range);

/// Restarts the generator from `seed`; the same seed gives the same sequence.
void seedRandom(std::uint64_t seed);

/// Seeds from the clock; returns the seed used so it can be printed and replayed.
std::uint64_t seedRandomFromClock();

/// Queues exact values to be returned by the next draws, before the generator resumes.
void scriptRandom(std::vector<std::uint32_t> values);

/// Drops any scripted values that were not drawn.
void clearScriptedRandom();

/// A seed drawn from the process-wide generator (never from values scripted for a test): the
/// same in a replay of the same inputs, new at each call.
std::uint64_t derivedSeed();

/// A sequence of its own (the same generator), for what must depend on nothing else drawn: a
/// course follows from its seed alone, whatever the effects on screen drew meanwhile. Values
/// scripted for the process-wide source come first here too, so tests script both alike.
class RandomSequence {
 public:
  explicit RandomSequence(std::uint64_t seed = 0) { reseed(seed); }
  /// Restarts from `seed`; the same seed gives the same sequence as seedRandom(seed) does.
  void reseed(std::uint64_t seed);
  /// The next uniform value in 0 ... 2^32 - 1.
  std::uint32_t next();
  /// The next value modulo `range` (0 for a range of 1 or less).
  int below(int range);

 private:
  friend std::uint64_t derivedSeed();
  /// The generator's own next value, scripted values aside.
  std::uint32_t generated();

  std::uint32_t state_[4] = {1, 2, 3, 4};
};

}  // namespace engine
