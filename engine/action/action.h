// Actions change a node over time: they are started on a node by Node::runAction and advanced by
// the director once per frame with the frame time. Time is kept in double precision, and an
// action that ends inside a frame hands the rest of that frame's time on, so in a sequence
// 0.3 s + 0.3 s stepped at 1/60 s ends in frame 36 exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "engine/action/action_pool.h"

namespace engine {

class Node;
class TimedAction;

class Action {
 public:
  /// Returned by step() while the action has not finished.
  static constexpr double kRunning = -1;

  virtual ~Action() = default;

  /// Actions live in the action pool (action_pool.h): one node's actions side by side.
  static void* operator new(std::size_t bytes) { return action_pool::allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept {
    action_pool::release(block, bytes);
  }
  /// Over-aligned actions come from the global allocator.
  static void* operator new(std::size_t bytes, std::align_val_t alignment) {
    return ::operator new(bytes, alignment);
  }
  static void operator delete(void* block, std::size_t bytes, std::align_val_t alignment) noexcept {
    ::operator delete(block, bytes, alignment);
  }

  /// Binds the action to `target` and captures its starting state. Called again by repeats.
  virtual void start(Node& target);
  /// Advances by `seconds`; returns the time left over once finished, or kRunning.
  virtual double step(double seconds) = 0;
  /// Total duration in seconds (infinity for actions that repeat forever).
  virtual double duration() const = 0;

  Node* target() const { return target_; }

  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }

  /// Set when the action was stopped (Node::stopAction and its kin stop a running action; marking
  /// one by hand is for composites); a composite action stops advancing at once.
  bool isStopped() const { return (state_ & kStopped) != 0; }
  void markStopped() { state_ |= kStopped; }
  bool isDone() const { return (state_ & kDone) != 0; }
  void markDone() { state_ |= kDone; }
  /// Neither stopped nor done: one test in the per-frame loops.
  bool isActive() const { return state_ == 0; }

 protected:
  /// Tolerance for the accumulated frame times, so 18 frames of 1/60 s make 0.3 s.
  static constexpr double kTimeEpsilon = 1e-9;

 private:
  friend class TimedAction;
  friend double stepAction(Action& action, double seconds);
  friend TimedAction* currentLeaf(Action& action);

  static constexpr std::uint8_t kStopped = 1;
  static constexpr std::uint8_t kDone = 2;

  Node* target_ = nullptr;
  int tag_ = -1;
  std::uint8_t state_ = 0;  // kStopped | kDone
  bool timed_ = false;      // a TimedAction, whose step() is final: stepped without a virtual call
};

/// An action with a fixed duration whose effect is a function of progress from 0 to 1, passed
/// through its easing curve if it has one.
class TimedAction : public Action {
 public:
  /// Maps linear progress (0 to 1) to eased progress.
  using Curve = double (*)(double progress);

  explicit TimedAction(double durationSeconds)
      : duration_(durationSeconds > 0 ? durationSeconds : 0) {
    timed_ = true;
  }

  /// Eases the action's progress through `curve` (nullptr: linear). An action has one curve.
  void setCurve(Curve curve) { curve_ = curve; }

  void start(Node& target) override;
  double step(double seconds) final;
  double duration() const override { return duration_; }

  /// Applies the effect at `progress` (0 at the start, 1 at the end; easing may overshoot).
  virtual void update(double progress) = 0;

 protected:
  double elapsed() const { return elapsed_; }

 private:
  friend bool advanceWithoutFinishing(TimedAction& action, double seconds);

  double duration_;
  double elapsed_ = 0;
  Curve curve_ = nullptr;
};

/// Steps `action` by `seconds` if that does not finish it and returns true; otherwise leaves
/// it untouched and returns false. While a repeat or sequence is in the middle of a timed
/// action, stepping that action alone is the whole of their step, so a node steps it directly.
inline bool advanceWithoutFinishing(TimedAction& action, double seconds) {
  const double elapsed = action.elapsed_ + seconds;
  if (elapsed + TimedAction::kTimeEpsilon >= action.duration_) {
    return false;
  }
  action.elapsed_ = elapsed;
  const double progress = elapsed / action.duration_;
  action.update(action.curve_ ? action.curve_(progress) : progress);
  return true;
}

inline double TimedAction::step(double seconds) {
  if (advanceWithoutFinishing(*this, seconds)) {
    return kRunning;
  }
  elapsed_ += seconds;
  update(1.0);
  markDone();
  const double leftover = elapsed_ - duration_;
  return leftover > 0 ? leftover : 0;
}

/// Steps `action` by `seconds` as its step() would; composites and nodes call this so that the
/// common leaf, a timed action, costs one virtual call (its update) instead of two.
inline double stepAction(Action& action, double seconds) {
  return action.timed_ ? static_cast<TimedAction&>(action).TimedAction::step(seconds)
                       : action.step(seconds);
}

/// Infinity, as the duration of what never ends.
inline constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace engine
