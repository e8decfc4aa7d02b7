/*
 * Feeds the loop written-out wake times instead of a real clock and counts the steps it runs, so
 * the results do not depend on the machine. Time left over after whole intervals carries to the
 * next wake, which is why a case runs all its wakes, in order, through one loop.
 */
#include "sdl/fixed_step_loop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

namespace sdl {
namespace {

constexpr double kInterval = 1.0 / 60.0;

struct WakeCase {
  std::string_view name;
  double slack;
  std::vector<double> wakes;  // seconds since the start
  std::vector<int> steps;     // steps run at each wake
};

void PrintTo(const WakeCase& c, std::ostream* out) {
  *out << c.name;
}

class FixedStepLoopWakes : public ::testing::TestWithParam<WakeCase> {};

TEST_P(FixedStepLoopWakes, RunsTheStepsDue) {
  const WakeCase& c = GetParam();
  FixedStepLoop loop(0, c.slack);
  std::vector<int> steps;
  for (const double wake : c.wakes) {
    int counted = 0;
    const int returned = loop.advance(wake, kInterval, [&counted] { ++counted; });
    EXPECT_EQ(returned, counted);
    steps.push_back(counted);
  }
  EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepLoopWakes,
    ::testing::Values(
        WakeCase{
            "OnePerInterval", 0, {kInterval * 1.5, kInterval * 2.5, kInterval * 3.5}, {1, 1, 1}},
        WakeCase{"TwiceAsOftenStepsEveryOther",
                 0,
                 {0.6 * kInterval, 1.2 * kInterval, 1.8 * kInterval, 2.4 * kInterval},
                 {0, 1, 0, 1}},
        // 0.25 s of catch-up is 15 steps, however long the stall.
        WakeCase{"AStallCatchesUpAQuarterSecond", 0, {5.0, 5.0 + kInterval * 1.5}, {15, 1}},
        WakeCase{
            "JustEarlyCountsWithSlack", 1e-4, {kInterval - 5e-5, 2 * kInterval - 5e-5}, {1, 1}},
        WakeCase{"JustEarlyWaitsWithoutSlack", 0, {kInterval - 5e-5, 2 * kInterval - 5e-5}, {0, 1}},
        WakeCase{"AClockGoingBackOwesNothing", 0, {kInterval * 1.5, 0.0, kInterval}, {1, 0, 1}}));

TEST(FixedStepLoop, OwesWhatIsLeftAfterTheSteps) {
  FixedStepLoop loop(10.0);
  EXPECT_EQ(loop.advance(10.0 + 2.5 * kInterval, kInterval, [] {}), 2);
  EXPECT_NEAR(loop.owedSeconds(), 0.5 * kInterval, 1e-12);
  // An interval of 0 runs no step, however much time has passed.
  EXPECT_EQ(loop.advance(11.0, 0.0, [] { ADD_FAILURE() << "a step without a pace"; }), 0);
}

}  // namespace
}  // namespace sdl
