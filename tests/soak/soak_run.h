// The soak: the whole game from its launch, played by the monkey for a number of simulated
// seconds, with the player-data rules checked after every step and every save read back from
// its file as the next launch would read it. Nothing depends on the wall clock: the game draws
// from the engine's seeded generator, the calendar clock follows the frames, and the same seed
// gives the same soak step for step.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class RecordingAudio;
class RecordingHost;
}  // namespace engine

namespace soak {

struct SoakOptions {
  std::uint64_t seed = 1;
  double simulatedSeconds = 600;
  /// Stop after this step (replaying a failure up to where it happened).
  std::optional<std::uint64_t> untilStep;
  /// Print every step as it is done.
  bool trace = false;
  /// The folder the save file lives in; must exist.
  std::string saveFolder;
  /// The harness's recorders, emptied after every step so that hours of calls do not pile up.
  engine::RecordingAudio* audio = nullptr;
  engine::RecordingHost* host = nullptr;
};

struct SoakReport {
  std::uint64_t steps = 0;
  double simulatedSeconds = 0;
  std::map<std::string, double> secondsOnScreen;  // by screenName()
  std::map<std::string, int> presses;             // widget name -> presses
  int runsFinished = 0;                           // the player data's play count grew by this
  int saves = 0;                                  // saves read back from the file
  int escapes = 0;                                // presses to leave a screen that did not change
  std::uint64_t fingerprint = 0;                  // a digest of every step and its outcome
  std::map<std::string, int> logged;              // warning and error lines -> times logged
  std::map<std::string, int> hostCalls;           // host method (share, URL, ranking) -> calls
  /// The first broken rule, with the seed and the step that reproduce it; empty when none broke.
  std::string failure;
};

/// Plays the soak. Needs the game harness installed (director, data folder, recording audio
/// and host, fresh game singletons); installs its own settings store and calendar clock.
SoakReport runSoak(const SoakOptions& options);

/// Summary lines: time per screen, runs, saves, the widgets pressed.
std::string describe(const SoakReport& report);

}  // namespace soak
