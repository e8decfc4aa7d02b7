#include "engine/action/action.h"

namespace engine {

void Action::start(Node& target) {
  target_ = &target;
  done_ = false;
}

void TimedAction::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
}

double TimedAction::step(double seconds) {
  elapsed_ += seconds;
  if (elapsed_ + kTimeEpsilon >= duration_) {
    update(1.0);
    markDone();
    const double leftover = elapsed_ - duration_;
    return leftover > 0 ? leftover : 0;
  }
  const double progress = elapsed_ / duration_;
  update(curve_ ? curve_(progress) : progress);
  return kRunning;
}

}  // namespace engine
