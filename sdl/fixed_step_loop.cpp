/*
 * Pays the time between irregular wakes in whole steps and carries the rest over in owed_.
 */
#include "sdl/fixed_step_loop.h"

#include <algorithm>

namespace sdl {

FixedStepLoop::FixedStepLoop(double nowSeconds, double slackSeconds)
    : last_(nowSeconds), slack_(slackSeconds) {}

int FixedStepLoop::advance(double nowSeconds, double intervalSeconds,
                           const std::function<void()>& step) {
  owed_ += std::clamp(nowSeconds - last_, 0.0, kLongestCatchUpSeconds);
  last_ = nowSeconds;
  int steps = 0;
  if (intervalSeconds <= 0) {
    return steps;  // a director with no pace: nothing is ever due
  }
  while (owed_ >= intervalSeconds - slack_) {
    step();
    // With slack, owed_ can end just below zero, so a step run early is made up for later.
    owed_ -= intervalSeconds;
    ++steps;
  }
  return steps;
}

}  // namespace sdl
