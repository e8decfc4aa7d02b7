/*
 * Checks that adding to a counter, which is changed in place, keeps the result between 0 and
 * kCounterMax.
 */
#include "core/counter.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace pawsprint {
namespace {

struct AddCase {
  int counter;
  int amount;
  int expected;
};

void PrintTo(const AddCase& c, std::ostream* out) {
  *out << c.counter << " + " << c.amount;
}

class AddToCounter : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddToCounter, SaturatesAtTheNineDigitCap) {
  int counter = GetParam().counter;
  addToCounter(counter, GetParam().amount);
  EXPECT_EQ(counter, GetParam().expected);
}

// From kCounterMax - 1000, adding 999 gives kCounterMax - 1, the last sum that is kept as it is,
// while 1000 and 2000 both end at the cap. With INT_MAX the plain sum does not fit an int, so it
// cannot be formed as an int first and limited afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddToCounter,
    ::testing::Values(AddCase{100, 23, 123},                           // ordinary
                      AddCase{kCounterMax - 1000, 2000, kCounterMax},  // passes the cap
                      AddCase{kCounterMax - 1000, 1000, kCounterMax},  // reaches it exactly
                      AddCase{kCounterMax - 1000, 999, kCounterMax - 1},
                      AddCase{kCounterMax, 1, kCounterMax},
                      AddCase{kCounterMax, INT_MAX, kCounterMax},  // would overflow an int
                      AddCase{0, 0, 0},
                      AddCase{5, -10, 0}));  // a negative amount never goes below zero

}  // namespace
}  // namespace pawsprint
