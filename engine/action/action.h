// Actions change a node over time: they are started on a node by Node::runAction and advanced by
// the director once per frame with the frame time. Time is kept in double precision, and an
// action that ends inside a frame hands the rest of that frame's time on, so in a sequence
// 0.3 s + 0.3 s stepped at 1/60 s ends in frame 36 exactly.
#pragma once

#include <limits>

namespace engine {

class Node;

class Action {
 public:
  /// Returned by step() while the action has not finished.
  static constexpr double kRunning = -1;

  virtual ~Action() = default;

  /// Binds the action to `target` and captures its starting state. Called again by repeats.
  virtual void start(Node& target);
  /// Advances by `seconds`; returns the time left over once finished, or kRunning.
  virtual double step(double seconds) = 0;
  /// Total duration in seconds (infinity for actions that repeat forever).
  virtual double duration() const = 0;

  Node* target() const { return target_; }

  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }

  /// Set when the action was stopped; a composite action stops advancing at once.
  bool isStopped() const { return stopped_; }
  void markStopped() { stopped_ = true; }
  bool isDone() const { return done_; }
  void markDone() { done_ = true; }

 protected:
  /// Tolerance for the accumulated frame times, so 18 frames of 1/60 s make 0.3 s.
  static constexpr double kTimeEpsilon = 1e-9;

 private:
  Node* target_ = nullptr;
  int tag_ = -1;
  bool stopped_ = false;
  bool done_ = false;
};

/// An action with a fixed duration whose effect is a function of progress from 0 to 1, passed
/// through its easing curve if it has one.
class TimedAction : public Action {
 public:
  /// Maps linear progress (0 to 1) to eased progress.
  using Curve = double (*)(double progress);

  explicit TimedAction(double durationSeconds)
      : duration_(durationSeconds > 0 ? durationSeconds : 0) {}

  /// Eases the action's progress through `curve` (nullptr: linear). An action has one curve.
  void setCurve(Curve curve) { curve_ = curve; }

  void start(Node& target) override;
  double step(double seconds) override;
  double duration() const override { return duration_; }

  /// Applies the effect at `progress` (0 at the start, 1 at the end; easing may overshoot).
  virtual void update(double progress) = 0;

 protected:
  double elapsed() const { return elapsed_; }

 private:
  double duration_;
  double elapsed_ = 0;
  Curve curve_ = nullptr;
};

/// Infinity, as the duration of what never ends.
inline constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace engine
