// Actions made of actions: one after another, side by side, repeated; and the easing curves.
#pragma once

#include <memory>
#include <vector>

#include "engine/action/action.h"

namespace engine {

/// Runs its actions one after another; time left over by one goes to the next in the same frame.
class Sequence : public Action {
 public:
  explicit Sequence(std::vector<std::unique_ptr<Action>> actions);
  void start(Node& target) override;
  double step(double seconds) override;
  double duration() const override { return duration_; }

 private:
  friend TimedAction* currentLeaf(Action& action);

  std::vector<std::unique_ptr<Action>> actions_;
  std::size_t current_ = 0;
  double duration_ = 0;
};

/// Runs its actions side by side; done when the longest is.
class Spawn : public Action {
 public:
  explicit Spawn(std::vector<std::unique_ptr<Action>> actions);
  void start(Node& target) override;
  double step(double seconds) override;
  double duration() const override { return duration_; }

 private:
  std::vector<std::unique_ptr<Action>> actions_;
  double elapsed_ = 0;
  double duration_ = 0;
};

/// Runs its action `times` times, or for ever when `times` is 0.
class Repeat : public Action {
 public:
  Repeat(std::unique_ptr<Action> action, unsigned times);
  void start(Node& target) override;
  double step(double seconds) override;
  double duration() const override;

 private:
  friend TimedAction* currentLeaf(Action& action);

  std::unique_ptr<Action> action_;
  unsigned times_;
  unsigned completed_ = 0;
};

/// The timed action that `action` is in the middle of when it is a timed action, or a repeat
/// or sequence (of exactly those types) down to one; nullptr otherwise. Until that action
/// finishes, stepping it alone is the whole of stepping `action`.
TimedAction* currentLeaf(Action& action);

namespace easing {
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double cubicOut(double t);
}  // namespace easing

}  // namespace engine
