/*
 * Compares fishGained with integer arithmetic over a whole range of catches, then pins down single
 * results and the limits for extreme input. The rates are held both as the float the function
 * receives and as exact hundredths, so the expected value never depends on floating-point
 * rounding.
 */
#include "trophy/fish_gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The multipliers of a run, as floats and as the decimals they stand for.
struct Rate {
  float value;
  int hundredths;
};
constexpr Rate kRates[] = {{1.0f, 100}, {1.3f, 130}, {2.2f, 220}, {4.0f, 400}, {8.0f, 800}};

TEST(FishGain, IsTheExactTruncationOfTheDecimalProductForEveryCatchAndRate) {
  for (const Rate& rate : kRates) {
    int singlePrecisionWrong = 0;
    for (int fish = 0; fish <= 5000; ++fish) {
      // The largest product, 5000 * 800, is 4,000,000 and fits an int; the division drops the
      // fraction.
      const int exact = fish * rate.hundredths / 100;
      ASSERT_EQ(pawsprint::fishGained(fish, rate.value), exact) << fish << " at " << rate.value;
      singlePrecisionWrong += static_cast<int>(static_cast<float>(fish) * rate.value) != exact;
    }
    // The fault this guards against: the float product falls short for some catches.
    if (rate.hundredths == 130) {
      // Proves that the range really contains catches where plain float arithmetic goes wrong;
      // without one the comparison above would show little.
      EXPECT_GT(singlePrecisionWrong, 0);
    }
  }
}

TEST(FishGain, KnownCatches) {
  // In single precision 90 * 1.3f comes to just under 117 and would truncate to 116.
  EXPECT_EQ(pawsprint::fishGained(90, 1.3f), 117);
  EXPECT_EQ(pawsprint::fishGained(50, 2.2f), 110);
  EXPECT_EQ(pawsprint::fishGained(7, 1.0f), 7);
}

TEST(FishGain, StaysWithinTheCounterForAnyInput) {
  constexpr int kMax = pawsprint::kCounterMax;
  EXPECT_EQ(pawsprint::fishGained(kMax, 8.0f), kMax);
  EXPECT_EQ(pawsprint::fishGained(std::numeric_limits<int>::max(), 8.0f), kMax);
  EXPECT_EQ(pawsprint::fishGained(std::numeric_limits<int>::max(),
                                  std::numeric_limits<float>::infinity()),
            kMax);
  EXPECT_EQ(pawsprint::fishGained(3, 1e30f), kMax);
  // A negative catch, a negative rate and NaN all give 0 and never take fish away.
  EXPECT_EQ(pawsprint::fishGained(-10, 1.3f), 0);
  EXPECT_EQ(pawsprint::fishGained(10, -1.3f), 0);
  EXPECT_EQ(pawsprint::fishGained(10, std::nanf("")), 0);
  EXPECT_EQ(pawsprint::fishGained(10, 0.0f), 0);
}

}  // namespace
