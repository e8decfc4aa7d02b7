// Sine and cosine computed from additions and multiplications only. Each C library rounds
// std::sin and std::cos its own way in the last bit (glibc on the desktop, musl in the browser's
// WebAssembly), and an angle that differs by one bit can move a node by a unit and change a run.
// IEEE 754 rounds additions and multiplications the same everywhere, so these give identical
// results on every platform, as long as no build fuses them into multiply-adds: x86-64 without
// -march options and WebAssembly have none; a build for a CPU with FMA needs -ffp-contract=off.
#pragma once

namespace engine {

/// sin(x) for |x| <= pi/2, within a few units in the last place of the exact value.
double sineWithinQuarterTurn(double x);

struct Turn {
  double cosine = 1;
  double sine = 0;
};

/// The cosine and sine of an angle in degrees, of any size. The angle is brought within 45
/// degrees of a quarter turn exactly, so whole quarter turns give exact 0, 1 and -1, and an angle
/// and the same angle plus whole turns give the same values.
Turn turnOfDegrees(double degrees);

}  // namespace engine
