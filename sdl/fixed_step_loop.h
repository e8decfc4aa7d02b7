// The fixed-step clock both hosts run the game on: the time passed since the last wake is owed
// to the game and paid in whole steps of the director's interval. After a stall (a debugger, a
// dragged window, a tab brought back) it catches up at most kLongestCatchUpSeconds, rather than
// running a burst of frames the player cannot see.
#pragma once

#include <functional>

namespace sdl {

class FixedStepLoop {
 public:
  static constexpr double kLongestCatchUpSeconds = 0.25;

  /// Starts owing nothing at `nowSeconds`. A step counts as due `slackSeconds` before its time
  /// (a host that sleeps to the deadline never misses it to rounding; the debt carries over).
  explicit FixedStepLoop(double nowSeconds, double slackSeconds = 0);

  /// Owes the time since the last call (capped), then runs `step` once per interval due.
  /// Returns the number of steps run.
  int advance(double nowSeconds, double intervalSeconds, const std::function<void()>& step);

  /// Time owed after the steps run: how long ago the last step fell due.
  double owedSeconds() const { return owed_; }

 private:
  double last_;
  double slack_;
  double owed_ = 0;
};

}  // namespace sdl
