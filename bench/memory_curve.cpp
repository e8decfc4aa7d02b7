// The memory curve of a long session in the optimised build: the game played through its buttons
// (tests/memory/screen_tour.h), drawn by the desktop's software renderer every twentieth frame
// at 1280 x 720, with the resident memory and the heap in use printed after every ten retries
// from the result screen and every ten round trips from the title. The growth is taken from the
// end of the warm-up (30 retries; a run, then every screen twice) to the end.
// Usage: memory_curve [RETRIES [SCREEN_CHANGES]]   (default 100 and 60: ten trips to each screen)
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "desktop/headless.h"
#include "engine/scene/director.h"
#include "tests/memory/screen_tour.h"

namespace {

using memory_testing::MemoryUse;
using memory_testing::ScreenTour;

constexpr int kWarmUpRetries = 30;
constexpr int kDrawEvery = 20;  // frames

void print(const char* what, int count, const ScreenTour& tour) {
  const MemoryUse use = memory_testing::measureMemory();
  std::printf("curve %-14s %4d  frames %7zu  resident_mb %8.2f  heap_mb %8.2f\n", what, count,
              tour.frames(), static_cast<double>(use.residentBytes) / 1e6,
              static_cast<double>(use.heapBytes) / 1e6);
}

double percent(std::size_t from, std::size_t to) {
  return from == 0 ? 0
                   : 100.0 * (static_cast<double>(to) - static_cast<double>(from)) /
                         static_cast<double>(from);
}

void printGrowth(const char* what, int count, const MemoryUse& warm, const MemoryUse& end) {
  std::printf("growth %s %d resident_percent %.2f heap_percent %.2f\n", what, count,
              percent(warm.residentBytes, end.residentBytes),
              percent(warm.heapBytes, end.heapBytes));
}

int fail(const ScreenTour& tour) {
  for (const std::string& problem : tour.problems()) {
    std::fprintf(stderr, "memory_curve: %s\n", problem.c_str());
  }
  return 1;
}

// One tour of each kind, each in a fresh game, as the memory test plays them.
int retries(int count, desktop::OffscreenCanvas& canvas) {
  ScreenTour tour;
  tour.drawEvery(kDrawEvery, [&canvas] {
    canvas.renderer().drawScene(*engine::Director::instance().getView());
  });
  if (!tour.launch() || !tour.startRunToResult()) return fail(tour);
  MemoryUse warm;
  for (int retry = 1; retry <= kWarmUpRetries + count; ++retry) {
    if (!tour.retryToResult()) return fail(tour);
    if (retry == kWarmUpRetries) warm = memory_testing::measureMemory();
    if (retry % 10 == 0) print("retries", retry, tour);
  }
  printGrowth("retries", count, warm, memory_testing::measureMemory());
  return 0;
}

int screenChanges(int count, desktop::OffscreenCanvas& canvas) {
  constexpr auto kKinds = static_cast<int>(std::size(memory_testing::kDestinations));
  ScreenTour tour;
  tour.drawEvery(kDrawEvery, [&canvas] {
    canvas.renderer().drawScene(*engine::Director::instance().getView());
  });
  if (!tour.launch() || !tour.startRunToResult() || !tour.resultToTitle()) return fail(tour);
  for (int change = 1; change <= 2 * kKinds; ++change) {
    if (!tour.roundTrip(memory_testing::kDestinations[(change - 1) % kKinds])) return fail(tour);
  }
  const MemoryUse warm = memory_testing::measureMemory();
  print("screen changes", 0, tour);
  for (int change = 1; change <= count; ++change) {
    if (!tour.roundTrip(memory_testing::kDestinations[(change - 1) % kKinds])) return fail(tour);
    if (change % kKinds == 0) print("screen changes", change, tour);
  }
  printGrowth("screen_changes", count, warm, memory_testing::measureMemory());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int retryCount = argc > 1 ? std::atoi(argv[1]) : 100;
  const int changeCount = argc > 2 ? std::atoi(argv[2]) : 60;
  const auto canvas = desktop::OffscreenCanvas::create(1280, 720);
  if (!canvas) return 1;
  const int status = retries(retryCount, *canvas);
  return status != 0 ? status : screenChanges(changeCount, *canvas);
}
