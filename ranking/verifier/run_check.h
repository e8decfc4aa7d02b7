// The service's check of a run's proof: the run is played again headless by the game's own
// screens, from the start the proof names and with its inputs at their frames, and what it came
// to is compared with what the proof claims. Runs in a worker process of its own (main.cpp), which
// the service limits; one check a process, as the game's singletons hold the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "game/run_start.h"

namespace ranking {

/// The longest run a proof may claim: two hours of frames.
inline constexpr std::uint64_t kLongestRunFrames = 2 * 60 * 60 * 60;

struct CheckedRun {
  pawsprint::run::RunStart start;
  pawsprint::run::RunOutcome outcome;
  std::uint64_t frames = 0;
};

struct CheckRefusal {
  enum class Kind {
    Malformed,  // not a proof, or a field out of range
    Rules,      // rules the verifier does not have: the game must be updated
    Mismatch,   // the replay did not end as claimed
  };
  Kind kind;
  std::string reason;
};

using CheckResult = std::variant<CheckedRun, CheckRefusal>;

/// Plays the run of `proofText` again and says what it came to, or why it is refused. The game's
/// data must be in place (engine::setDataDirectory); the process's director and game singletons
/// are the run's from then on.
CheckResult checkRun(std::string_view proofText);

/// One line of JSON for the service: {"ok": true, "meters": ..., ...} or
/// {"ok": false, "kind": "mismatch", "reason": "..."}.
std::string checkResultLine(const CheckResult& result);

}  // namespace ranking
