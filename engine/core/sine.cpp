#include "engine/core/sine.h"

#include <cmath>
#include <numbers>

namespace engine {

// The Taylor series through x^21: the first term left out is below 2e-18 within a quarter turn.
// The powers are paired (Estrin's scheme) so that the multiplications overlap.
double sineWithinQuarterTurn(double x) {
  const double x2 = x * x;
  const double x4 = x2 * x2;
  const double x8 = x4 * x4;
  constexpr double c3 = -1.0 / 6, c5 = 1.0 / 120, c7 = -1.0 / 5040, c9 = 1.0 / 362880;
  constexpr double c11 = -1.0 / 39916800, c13 = 1.0 / 6227020800, c15 = -1.0 / 1307674368000;
  constexpr double c17 = 1.0 / 355687428096000, c19 = -1.0 / 121645100408832000;
  constexpr double c21 = 1.0 / 51090942171709440000.0;
  const double low = (1 + c3 * x2) + x4 * (c5 + c7 * x2);
  const double middle = (c9 + c11 * x2) + x4 * (c13 + c15 * x2);
  const double high = (c17 + c19 * x2) + x4 * c21;
  return x * (low + x8 * (middle + x8 * high));
}

Turn turnOfDegrees(double degrees) {
  if (!std::isfinite(degrees)) {
    return {std::nan(""), std::nan("")};
  }
  // fmod is exact, and so is each subtraction below (Sterbenz: the operands lie within a factor
  // of two of each other), so the only rounding is the one into radians.
  double within = std::fmod(degrees, 360.0);
  if (within > 180) {
    within -= 360;
  } else if (within < -180) {
    within += 360;
  }
  const int quarter = static_cast<int>(std::nearbyint(within / 90));  // -2 ... 2
  const double rest = within - 90.0 * quarter;                        // -45 ... 45
  const double radians = rest * (std::numbers::pi / 180);
  const double sine = sineWithinQuarterTurn(radians);
  const double cosine = sineWithinQuarterTurn(std::numbers::pi / 2 - std::fabs(radians));
  switch (quarter) {
    case 1:
      return {-sine, cosine};
    case -1:
      return {sine, -cosine};
    case 2:
    case -2:
      return {-cosine, -sine};
    default:
      return {cosine, sine};
  }
}

}  // namespace engine
