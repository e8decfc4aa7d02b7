#include "engine/action/composite_actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "engine/core/sine.h"

namespace engine {

Sequence::Sequence(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {
  std::erase(actions_, nullptr);
  for (const auto& action : actions_) {
    duration_ += action->duration();
  }
}

void Sequence::start(Node& target) {
  Action::start(target);
  current_ = 0;
  if (!actions_.empty()) {
    actions_.front()->start(target);
  }
}

double Sequence::step(double seconds) {
  while (current_ < actions_.size()) {
    const double leftover = stepAction(*actions_[current_], seconds);
    // A callback may have stopped this sequence (its node removed): go no further.
    if (isStopped() || leftover == kRunning) {
      return kRunning;
    }
    seconds = leftover;
    if (++current_ < actions_.size()) {
      actions_[current_]->start(*target());
    }
  }
  markDone();
  return seconds;
}

Spawn::Spawn(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {
  std::erase(actions_, nullptr);
  for (const auto& action : actions_) {
    duration_ = std::max(duration_, action->duration());
  }
}

void Spawn::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
  for (const auto& action : actions_) {
    action->start(target);
  }
}

double Spawn::step(double seconds) {
  elapsed_ += seconds;
  bool allDone = true;
  for (const auto& action : actions_) {
    if (!action->isDone()) {
      stepAction(*action, seconds);
      if (isStopped()) {
        return kRunning;
      }
      allDone = allDone && action->isDone();
    }
  }
  if (!allDone) {
    return kRunning;
  }
  markDone();
  return std::max(0.0, elapsed_ - duration_);
}

Repeat::Repeat(std::unique_ptr<Action> action, unsigned times)
    : action_(std::move(action)), times_(times) {}

void Repeat::start(Node& target) {
  Action::start(target);
  completed_ = 0;
  if (action_) {
    action_->start(target);
  }
}

double Repeat::step(double seconds) {
  if (!action_) {
    markDone();
    return seconds;
  }
  while (true) {
    const double leftover = stepAction(*action_, seconds);
    if (isStopped() || leftover == kRunning) {
      return kRunning;
    }
    ++completed_;
    if (times_ != 0 && completed_ >= times_) {
      markDone();
      return leftover;
    }
    action_->start(*target());
    // An action that takes no time repeats once per frame, never in an endless loop.
    if (action_->duration() <= 0) {
      return kRunning;
    }
    seconds = leftover;
    if (seconds <= 0) {
      return kRunning;
    }
  }
}

double Repeat::duration() const {
  if (times_ == 0 || !action_) {
    return times_ == 0 ? kForever : 0;
  }
  return action_->duration() * times_;
}

TimedAction* currentLeaf(Action& action) {
  // Exact types only: a subclass may step differently.
  Action* path = &action;
  while (true) {
    if (path->timed_) {
      return static_cast<TimedAction*>(path);
    }
    if (typeid(*path) == typeid(Repeat)) {
      path = static_cast<Repeat*>(path)->action_.get();
    } else if (typeid(*path) == typeid(Sequence)) {
      auto& sequence = static_cast<Sequence&>(*path);
      path = sequence.current_ < sequence.actions_.size()
                 ? sequence.actions_[sequence.current_].get()
                 : nullptr;
    } else {
      return nullptr;
    }
    if (!path) {
      return nullptr;
    }
  }
}

namespace easing {

// Within 0 to 1, where a timed action's progress lies, each angle is brought within a quarter
// turn by hand; outside it the angle is taken in degrees and reduced exactly.
double sineIn(double t) {
  if (t >= 0 && t <= 1) {
    return 1 - sineWithinQuarterTurn((1 - t) * std::numbers::pi / 2);  // 1 - cos(pi t / 2)
  }
  return 1 - turnOfDegrees(90 * t).cosine;
}
double sineOut(double t) {
  if (t >= 0 && t <= 1) {
    return sineWithinQuarterTurn(t * std::numbers::pi / 2);
  }
  return turnOfDegrees(90 * t).sine;
}
double sineInOut(double t) {
  if (t >= 0 && t <= 1) {
    // 1 - cos(pi t) = 1 + sin(pi (t - 1/2)), whose angle stays within a quarter turn.
    return 0.5 + 0.5 * sineWithinQuarterTurn(std::numbers::pi * (t - 0.5));
  }
  return -0.5 * (turnOfDegrees(180 * t).cosine - 1);
}
double cubicOut(double t) {
  const double u = t - 1;
  return u * u * u + 1;
}

}  // namespace easing

}  // namespace engine
