#include "desktop/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace desktop {
namespace {

// Each frame the remembered lateness shrinks by this share, so that one slow wake widens the
// margin for a second or so, not for good.
constexpr int kLatenessDecayShare = 16;
// The remembered drawing time shrinks far slower: each frame it shrinks, its frame is shown
// that much sooner than the one before.
constexpr int kDrawingDecayShare = 256;

FramePacer::Waits systemWaits() {
  FramePacer::Waits waits;
  waits.sleepUntil = [](FramePacer::Clock::time_point until) {
    std::this_thread::sleep_until(until);
  };
  waits.yield = [] { std::this_thread::yield(); };
  return waits;
}

FramePacer::Duration decayed(FramePacer::Duration remembered, FramePacer::Duration seen,
                             int share) {
  return std::max(seen, remembered - remembered / share);
}

}  // namespace

FramePacer::FramePacer() : FramePacer(systemWaits()) {}

FramePacer::FramePacer(Waits waits) : waits_(std::move(waits)) {}

void FramePacer::waitUntil(Clock::time_point deadline) {
  const Clock::time_point wake = deadline - margin_;
  if (waits_.now() < wake) {
    waits_.sleepUntil(wake);
    late_ = decayed(late_, std::max(Duration{0}, waits_.now() - wake), kLatenessDecayShare);
    margin_ = std::clamp(late_ + kLeastMargin, kLeastMargin, kMostMargin);
  }
  // The last stretch: the margin, unless the sleep itself overslept. Yielding rather than
  // spinning leaves the processor to the program's own threads (a software OpenGL's) meanwhile.
  while (waits_.now() < deadline) {
    waits_.yield();
  }
}

void FramePacer::drew(Duration drawing) {
  drawing_ = decayed(drawing_, drawing, kDrawingDecayShare);
}

FramePacer::Duration FramePacer::showingDelay(Duration frame) const {
  return std::clamp(drawing_ + kDrawingSpare, Duration{0}, frame - kMostMargin);
}

}  // namespace desktop
