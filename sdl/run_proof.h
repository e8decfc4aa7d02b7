// A run's proof: what decides a finished run, so that the ranking service can play it again and
// see for itself what it came to. Text, the run's start and outcome as "key value" lines (written
// by the game, game/run_start.h), the screen it was played on, its length in frames, then an input
// record (replay.h) of every input from the run's start, frames counted from there:
//
//   # pawsprint run proof 1
//   rules 1
//   seed 1234567890
//   ...
//   screen 1280 720
//   frames 3712
//   meters 612
//   ...
//   # pawsprint input record 1
//   40 touch began 0 1024 700
//   ...
//
// The events are read by the record reader itself, with all of its checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/geometry.h"
#include "sdl/replay.h"

namespace sdl {

/// The largest proof made or read: well over an hour of play with busy fingers (a ten-minute run
/// takes about 40 KB).
inline constexpr std::size_t kLargestRunProof = 1024 * 1024;

struct RunProof {
  /// Every "key value" line before the events, by key (each key once).
  std::map<std::string, std::string, std::less<>> fields;
  /// The inputs, frames counted from the run's start.
  InputRecord record;
};

/// The proof in `text`, or the first problem found (too long, a line twice, a bad event line).
std::variant<RunProof, std::string> parseRunProof(std::string_view text);

/// Collects a proof while a run is played: the host tells it when the game reports a run's start
/// and end, the session hands it every input it delivers.
class RunProofRecorder {
 public:
  /// A run starts at session frame `frame` with `startLines` (replaces any run not finished).
  void begin(std::string_view startLines, std::uint64_t frame, engine::Size screen);
  /// An input delivered at session frame `event.frame`; kept while a run is under way.
  void observe(const RecordedEvent& event);
  /// The run ended at session frame `frame` with `outcomeLines`: its proof, or nothing when no
  /// run was under way or its record outgrew kLargestRunProof (logged).
  std::optional<std::string> end(std::string_view outcomeLines, std::uint64_t frame);

 private:
  bool running_ = false;
  bool overflowed_ = false;
  std::uint64_t startFrame_ = 0;
  std::string head_;
  std::string events_;
};

}  // namespace sdl
