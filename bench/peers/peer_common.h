// What every program of the peer comparison shares: the seeded generator that lays the scene out,
// the command line (N, frames, seed) and the one line the comparison script reads.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace peers {

/// The fixed simulation step every program advances by.
inline constexpr double kFrame = 1.0 / 60.0;

/// The node update's checksum is taken after this many frames (1 1/6 s: every timeline is well
/// away from its turning points, and the first turn is not yet complete, so the engine's growing
/// rotation and the peers' wrapped one are the same number).
inline constexpr int kTreeChecksumFrame = 70;

/// A 32-bit xorshift (13, 17, 5): written the same way in the Lua peers, so layouts agree.
class Xorshift32 {
 public:
  explicit Xorshift32(std::uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
  /// The next value of the sequence.
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// A whole number in 0 ... bound - 1.
  int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }

 private:
  std::uint32_t state_;
};

/// The workload's size, length and seed from `program N FRAMES SEED [rotated]`.
struct Run {
  int count = 1000;
  int frames = 70;
  std::uint32_t seed = 1;
  bool rotated = false;
};

/// Reads the command line; missing values keep their defaults.
inline Run parseRun(int argc, char** argv) {
  Run run;
  if (argc > 1) run.count = std::atoi(argv[1]);
  if (argc > 2) run.frames = std::atoi(argv[2]);
  if (argc > 3) run.seed = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  if (argc > 4) run.rotated = std::string(argv[4]) == "rotated";
  return run;
}

/// Wall-clock seconds since an arbitrary start.
inline double now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

/// What a timed run measured: its checksum and the seconds its frames took.
struct Measure {
  double checksum = 0;
  double seconds = 0;
};

/// Runs `step` for every frame of `run` and takes `sum` once after the tree's checksum frame (or
/// the last, if sooner), leaving the sum out of the time.
template <typename Step, typename Sum>
Measure timeTreeFrames(const Run& run, Step step, Sum sum) {
  const int checksumFrame = run.frames < kTreeChecksumFrame ? run.frames : kTreeChecksumFrame;
  Measure measure;
  double start = now();
  for (int frame = 1; frame <= run.frames; ++frame) {
    step();
    if (frame == checksumFrame) {
      measure.seconds += now() - start;
      measure.checksum = sum();
      start = now();
    }
  }
  measure.seconds += now() - start;
  return measure;
}

/// The line scripts/bench-peers reads: the checksum and the mean time of one frame.
inline void report(double checksum, double seconds, int frames) {
  std::printf("checksum %.2f ms_per_frame %.4f\n", checksum, seconds * 1000.0 / frames);
}

}  // namespace peers
