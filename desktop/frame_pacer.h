// Paces the window's frames when nothing else does (no vsync). Two parts:
// - waiting to a deadline: the system's sleep now and then wakes milliseconds late, so the
//   pacer sleeps only to a margin before the deadline and yields the processor for the last
//   stretch. The margin follows how late recent sleeps woke, between a quarter of a millisecond
//   (a quiet machine spends almost nothing yielding, which a laptop on battery notices) and two
//   milliseconds (a loaded one);
// - showing each frame drawn in software a steady while after its step fell due rather than
//   whenever its drawing ended: the while is the longest recent drawing and a little, so uneven
//   drawing makes no uneven frames.
#pragma once

#include <chrono>
#include <functional>

namespace desktop {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Duration = std::chrono::nanoseconds;

  /// The clock, the thread's sleep and one yield of the processor; the defaults are the
  /// system's.
  struct Waits {
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(Clock::time_point)> sleepUntil;
    std::function<void()> yield;
  };

  static constexpr Duration kLeastMargin = std::chrono::microseconds(250);
  static constexpr Duration kMostMargin = std::chrono::milliseconds(2);
  /// Added to the longest recent drawing, for the showing's own unevenness.
  static constexpr Duration kDrawingSpare = std::chrono::milliseconds(1);

  FramePacer();
  explicit FramePacer(Waits waits);

  /// Returns at `deadline` or just after it (at once when it has passed).
  void waitUntil(Clock::time_point deadline);
  /// How long before a deadline the next sleep ends.
  Duration margin() const { return margin_; }

  /// A frame's drawing took `drawing`.
  void drew(Duration drawing);
  /// How long after its step falls due a frame is shown, at most `frame` less the widest margin.
  Duration showingDelay(Duration frame) const;

 private:
  Waits waits_;
  Duration late_{0};  // how late recent sleeps woke, decaying
  Duration margin_ = kLeastMargin;
  Duration drawing_{0};  // the longest recent drawing, decaying
};

}  // namespace desktop
