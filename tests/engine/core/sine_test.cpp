// The platform-independent sine and cosine: close to the C library's everywhere, exact on the
// quarter turns, and an angle plus whole turns gives the very same bits.
#include "engine/core/sine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kClose = 4e-16;  // two units in the last place of values near 1

TEST(Sine, FollowsTheLibraryInEveryQuadrantAndAtTheQuadrantBorders) {
  for (const double degrees :
       {0.0,   1.0,    30.0,   44.999, 45.0,   45.001, 60.0,  89.5,    90.5,   120.0, 135.0,
        150.0, 179.9,  180.0,  200.0,  225.0,  269.0,  300.0, 315.0,   359.9,  -0.25, -30.0,
        -45.0, -135.0, -179.9, -180.0, -200.0, -315.0, 1e-30, 36030.0, -7200.5}) {
    const double radians = degrees * std::numbers::pi / 180;
    const Turn turn = turnOfDegrees(degrees);
    // Large angles lose bits in the library's radians, never in ours: compare with the turn's
    // place in the circle.
    const double reduced = std::fmod(degrees, 360.0) * std::numbers::pi / 180;
    EXPECT_NEAR(turn.sine, std::sin(std::fabs(degrees) > 360 ? reduced : radians), kClose)
        << degrees;
    EXPECT_NEAR(turn.cosine, std::cos(std::fabs(degrees) > 360 ? reduced : radians), kClose)
        << degrees;
  }
}

TEST(Sine, QuarterTurnsAreExact) {
  struct Case {
    double degrees, cosine, sine;
  };
  for (const Case& c :
       {Case{0, 1, 0}, Case{90, 0, 1}, Case{180, -1, 0}, Case{270, 0, -1}, Case{-90, 0, -1},
        Case{-180, -1, 0}, Case{360, 1, 0}, Case{810, 0, 1}, Case{-990, 0, 1}}) {
    const Turn turn = turnOfDegrees(c.degrees);
    EXPECT_EQ(turn.cosine, c.cosine) << c.degrees;
    EXPECT_EQ(turn.sine, c.sine) << c.degrees;
  }
}

TEST(Sine, WholeTurnsMoreGiveTheSameBits) {
  for (const double degrees : {12.5, -30.25, 100.125, 199.0, -271.5, 333.75}) {
    const Turn base = turnOfDegrees(degrees);
    for (const int turns : {-1000, -3, -1, 1, 2, 10, 1000}) {
      const Turn more = turnOfDegrees(degrees + 360.0 * turns);
      EXPECT_EQ(more.cosine, base.cosine) << degrees << " + " << turns << " turns";
      EXPECT_EQ(more.sine, base.sine) << degrees << " + " << turns << " turns";
    }
  }
}

TEST(Sine, WithinAQuarterTurnItIsWithinAFewLastBitsOfTheLibrary) {
  for (int step = -1000; step <= 1000; ++step) {
    const double x = step * (std::numbers::pi / 2) / 1000;
    const double expected = std::sin(x);
    EXPECT_LE(std::fabs(sineWithinQuarterTurn(x) - expected),
              4 * std::fabs(std::nextafter(expected, 2.0) - expected))
        << x;
  }
}

TEST(Sine, AnAngleThatIsNoNumberGivesNoNumber) {
  for (const double degrees : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    const Turn turn = turnOfDegrees(degrees);
    EXPECT_TRUE(std::isnan(turn.sine) && std::isnan(turn.cosine)) << degrees;
  }
}

}  // namespace
}  // namespace engine
