// The game keeps its memory flat over a long session: a hundred retries from the result screen,
// and sixty round trips from the title to every other screen, each measured after a warm-up
// (first visits fill the caches for good, and the allocator settles into its pools). The heap in
// use is the exact figure; the resident one also counts what the allocator keeps for reuse. The
// desktop's software renderer draws every twentieth frame, so pictures get their textures as in the
// program. LeakSanitizer checks at exit that nothing was left unreachable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "desktop/headless.h"
#include "engine/scene/director.h"
#include "tests/memory/screen_tour.h"

namespace {

using memory_testing::Destination;
using memory_testing::MemoryUse;
using memory_testing::ScreenTour;

// Growth allowed after the warm-up, as a fraction of the warm figure.
constexpr double kAllowedGrowth = 0.05;
// Resident memory swings by a few percent from one sample to the next as the allocator keeps and
// returns pages; the heap does not. The resident baseline is therefore the highest of the warm
// figure and the first samples after it, so that only growth beyond that swing fails.
constexpr int kBaselineSamples = 2;
constexpr int kDrawEvery = 20;  // frames

// A tour whose screens are drawn offscreen at the desktop window's size now and then.
class DrawnTour : public ScreenTour {
 public:
  DrawnTour() : canvas_(desktop::OffscreenCanvas::create(1280, 720)) {
    if (canvas_) {
      drawEvery(kDrawEvery,
                [this] { canvas_->renderer().drawScene(*engine::Director::instance().getView()); });
    }
  }
  bool drawing() const { return canvas_ != nullptr; }

 private:
  std::unique_ptr<desktop::OffscreenCanvas> canvas_;
};

std::string problemsOf(const ScreenTour& tour) {
  std::string text;
  for (const std::string& problem : tour.problems()) {
    text += problem + "\n";
  }
  return text;
}

// One line of the curve, for the log of the test run; returns what it measured.
MemoryUse print(const char* what, int count, const ScreenTour& tour) {
  const MemoryUse use = memory_testing::measureMemory();
  std::printf("%-14s %4d  frames %7zu  heap %8.3f MB  resident %8.2f MB\n", what, count,
              tour.frames(), static_cast<double>(use.heapBytes) / 1e6,
              static_cast<double>(use.residentBytes) / 1e6);
  return use;
}

// The warm figures, with the resident one raised to the highest of the first samples after it.
class Baseline {
 public:
  explicit Baseline(const MemoryUse& warm) : use_(warm) {}

  void sample(const MemoryUse& use) {
    if (samples_++ < kBaselineSamples) {
      use_.residentBytes = std::max(use_.residentBytes, use.residentBytes);
    }
  }
  const MemoryUse& use() const { return use_; }

 private:
  MemoryUse use_;
  int samples_ = 0;
};

// Both figures of `after` within the allowed growth of `warm`.
void expectFlat(const MemoryUse& warm, const MemoryUse& after) {
  EXPECT_LE(static_cast<double>(after.heapBytes),
            static_cast<double>(warm.heapBytes) * (1 + kAllowedGrowth))
      << "the heap grew from " << warm.heapBytes << " to " << after.heapBytes << " bytes";
  EXPECT_LE(static_cast<double>(after.residentBytes),
            static_cast<double>(warm.residentBytes) * (1 + kAllowedGrowth))
      << "resident memory grew from " << warm.residentBytes << " to " << after.residentBytes
      << " bytes";
}

TEST(MemoryTest, HundredRetriesKeepMemoryFlat) {
  constexpr int kWarmUp = 30;
  constexpr int kRetries = 100;
  DrawnTour tour;
  ASSERT_TRUE(tour.drawing());
  ASSERT_TRUE(tour.launch() && tour.startRunToResult()) << problemsOf(tour);
  for (int retry = 1; retry <= kWarmUp; ++retry) {
    ASSERT_TRUE(tour.retryToResult()) << "warm-up retry " << retry << ": " << problemsOf(tour);
  }
  Baseline warm(print("warm", 0, tour));
  for (int retry = 1; retry <= kRetries; ++retry) {
    ASSERT_TRUE(tour.retryToResult()) << "retry " << retry << ": " << problemsOf(tour);
    if (retry % 10 == 0) {
      warm.sample(print("retries", retry, tour));
    }
  }
  expectFlat(warm.use(), memory_testing::measureMemory());
  // And the way out still works after so many runs.
  EXPECT_TRUE(tour.resultToTitle()) << problemsOf(tour);
}

TEST(MemoryTest, SixtyScreenChangesKeepMemoryFlat) {
  constexpr int kChanges = 60;  // ten round trips to each destination
  constexpr auto kKinds = static_cast<int>(std::size(memory_testing::kDestinations));
  DrawnTour tour;
  ASSERT_TRUE(tour.drawing());
  ASSERT_TRUE(tour.launch()) << problemsOf(tour);
  // The warm-up: a run played to its end, then every destination twice, so that it ends after
  // the trip every tenth one ends after.
  ASSERT_TRUE(tour.startRunToResult() && tour.resultToTitle()) << problemsOf(tour);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Destination destination : memory_testing::kDestinations) {
      ASSERT_TRUE(tour.roundTrip(destination)) << problemsOf(tour);
    }
  }
  Baseline warm(print("warm", 0, tour));
  for (int change = 1; change <= kChanges; ++change) {
    const Destination destination = memory_testing::kDestinations[(change - 1) % kKinds];
    ASSERT_TRUE(tour.roundTrip(destination)) << "change " << change << ": " << problemsOf(tour);
    if (change % kKinds == 0) {
      warm.sample(print("screen changes", change, tour));
    }
  }
  expectFlat(warm.use(), memory_testing::measureMemory());
}

}  // namespace
