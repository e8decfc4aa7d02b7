/*
 * Checks the shared random source: seeded sequences repeat, scripted values go ahead of them, and
 * bounded draws stay in range. The state is global, so each test seeds it before drawing.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint32_t> draw(int count) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(engine::randomValue());
  }
  return values;
}

TEST(Random, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
  engine::seedRandom(42);
  const auto first = draw(16);
  engine::seedRandom(42);
  EXPECT_EQ(draw(16), first);
  engine::seedRandom(43);
  EXPECT_NE(draw(16), first);
}

TEST(Random, ScriptedValuesComeFirstThenTheGeneratorResumes) {
  engine::seedRandom(7);
  const auto unscripted = draw(2);
  engine::seedRandom(7);
  // Scripted values must not advance the generator: after both are used up, the next two draws
  // equal the first two of seed 7.
  engine::scriptRandom({5, 0xFFFFFFFFu});
  EXPECT_EQ(engine::randomValue(), 5u);
  EXPECT_EQ(engine::randomBelow(10), 5);  // 4294967295 % 10
  EXPECT_EQ(draw(2), unscripted);
}

TEST(Random, RandomBelowStaysInRangeAndCoversIt) {
  engine::seedRandom(1);
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 7000; ++i) {
    const int value = engine::randomBelow(7);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 7);
    ++seen[static_cast<std::size_t>(value)];
  }
  for (int count : seen) {
    EXPECT_GT(count, 800);  // roughly uniform: 1000 expected each
  }
  // A bound of 1 leaves 0 as the sole result.
  EXPECT_EQ(engine::randomBelow(1), 0);
}

}  // namespace
