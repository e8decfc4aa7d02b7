/*
 * Collects three times per shown frame and turns them into log lines. `add` appends one value to
 * each of three lists, so they stay equally long; `report` passes each list to `summarise` as a
 * copy, prints the result with `line`, and adds the memory peak. Recording order is kept, since
 * only the copies are sorted.
 */
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace desktop {
namespace {

// A 60 Hz frame, in milliseconds, as the budget states it: pacing jitter of a few microseconds
// around 16.67 ms is not a missed frame.
constexpr double kFrameBudgetMs = 16.7;

// `sorted` must be ascending and not empty. The result is a time that was measured, not an average
// of two: with 4 values, 0.5 gives rank 2 and so index 1, and 0.9 gives 3.6, rank 4 and index 3.
double nearestRank(const std::vector<double>& sorted, double fraction) {
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string line(std::string_view name, const TimeSummary& summary) {
  char text[256];
  // A string_view need not end in a null character, which `%s` requires, hence the copy into a
  // string.
  std::snprintf(text, sizeof text,
                "frame stats: %-8s %zu frames, median %.2f ms, p90 %.2f, p99 %.2f, max %.2f; "
                "%zu over 16.7 ms",
                std::string(name).c_str(), summary.count, summary.median, summary.p90, summary.p99,
                summary.max, summary.over60Hz);
  return text;
}

}  // namespace

TimeSummary summarise(std::vector<double> milliseconds) {
  TimeSummary summary;
  if (milliseconds.empty()) {
    return summary;
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  summary.count = milliseconds.size();
  summary.median = nearestRank(milliseconds, 0.5);
  summary.p90 = nearestRank(milliseconds, 0.9);
  summary.p99 = nearestRank(milliseconds, 0.99);
  summary.max = milliseconds.back();
  // A frame of exactly 16.7 ms is within the budget: 16.0, 16.7 and 17.0 count one frame over.
  summary.over60Hz = static_cast<std::size_t>(
      milliseconds.end() -
      std::upper_bound(milliseconds.begin(), milliseconds.end(), kFrameBudgetMs));
  return summary;
}

void FrameStats::add(double intervalMs, double workMs, double drawMs) {
  intervals_.push_back(intervalMs);
  work_.push_back(workMs);
  draw_.push_back(drawMs);
}

std::vector<std::string> FrameStats::report() const {
  char memory[96];
  std::snprintf(memory, sizeof memory, "frame stats: peak resident memory %.1f MB",
                static_cast<double>(peakResidentBytes()) / (1024.0 * 1024.0));
  return {line("interval", summarise(intervals_)), line("work", summarise(work_)),
          line("draw", summarise(draw_)), memory};
}

std::size_t peakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string text; std::getline(status, text);) {
    if (text.starts_with("VmHWM:")) {
      // The kernel states the value in kB: "VmHWM: 2048 kB" is read as 2048, stopping at the
      // space, and returned as 2097152 bytes.
      return static_cast<std::size_t>(std::strtoull(text.c_str() + 6, nullptr, 10)) * 1024;
    }
  }
  return 0;
}

}  // namespace desktop
