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

}  // namespace engine
