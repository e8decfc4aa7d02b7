// `--frame-stats`: the times of every frame the window showed, summed up at exit: how long from
// one shown frame to the next, how long the frame's work took (steps, drawing, showing),
// and how long the drawing and showing alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

/// Count, median, 90th and 99th percentile and maximum of a list of times, in milliseconds, and
/// how many took longer than a 60 Hz frame.
struct TimeSummary {
  std::size_t count = 0;
  double median = 0;
  double p90 = 0;
  double p99 = 0;
  double max = 0;
  std::size_t over60Hz = 0;
};

/// The summary of `milliseconds` (nearest-rank percentiles; all zero for an empty list).
TimeSummary summarise(std::vector<double> milliseconds);

class FrameStats {
 public:
  /// One shown frame: since the previous one, its work (steps, drawing, showing), its drawing and
  /// showing alone, in milliseconds.
  void add(double intervalMs, double workMs, double drawMs);

  /// Lines for the log: the three summaries and the process's peak resident memory.
  std::vector<std::string> report() const;

 private:
  std::vector<double> intervals_;
  std::vector<double> work_;
  std::vector<double> draw_;
};

/// The most memory the process has held resident so far, in bytes (Linux; 0 where unknown).
std::size_t peakResidentBytes();

}  // namespace desktop
