// A run that has started (curtain, opening and jump-in played through the director), on a course
// made quiet for fixtures: no objects, level ground, and no generation while a case plays out.
#pragma once

#include <string>

#include "tests/game/run_fixture.h"

namespace testing_support {

class RunPlayTest : public RunScreenTest {
 protected:
  /// Seconds from entering the screen until the cat runs: curtain 0.3, opening 3.0, jump 0.4.
  static constexpr double kUntilRunning = 0.3 + 3.0 + 0.4;

  /// Builds the screen and plays it until the cat runs.
  pawsprint::SCENEGame& startRun(const RunSetup& setup = {});
  /// Clears every object, puts every segment at height 0 and stops the generator from placing
  /// anything for the next few segments (rates 0, streaks reset).
  void quietCourse();
  /// Places segment `index` so that its left end (its front face, x + 25) lies `ahead` units in
  /// front of the cat's body, at `height`.
  engine::Node& segmentAhead(int index, float ahead, int height = 0);
  /// A flick of finger `id` from mid-screen by `by`, in one move; the finger stays down.
  void flickBy(engine::Vec2 by, int id = 0);
};

}  // namespace testing_support
