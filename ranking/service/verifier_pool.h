// The worker processes that play runs again: each proof goes to a fresh `pawsprint-verifier`
// started with no environment, no open files but its pipes, no network (a namespace of its own
// where the system allows one), no file writes, no children, bounded CPU time and memory, and
// killed when it outlasts its wall-clock time. At most `workers` run at once per service process;
// a few more proofs may wait for one, and beyond that the service is busy. A hostile proof costs
// at most its limits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace ranking {

struct VerifierSettings {
  /// The verifier program and the game's data folder it reads (and never writes).
  std::string program;
  std::string dataDirectory;
  int workers = 2;
  /// Proofs that may wait for a worker; more are turned away as busy.
  int waiting = 16;
  std::chrono::milliseconds wallTime{10'000};
  int cpuSeconds = 5;
  std::uint64_t memoryBytes = std::uint64_t{1} << 30;
};

/// What a worker made of a proof.
struct Verdict {
  enum class Status {
    Verified,     // `line` holds the outcome
    Refused,      // the proof is not a run of these rules as claimed: `reason` says why
    Outdated,     // the proof's rules are not the service's: the game must be updated
    Busy,         // every worker is taken and too many proofs wait
    Failed,       // the worker died, overran its limits or answered nonsense
    Unavailable,  // no worker could be started: the service's trouble, not the proof's
  };
  Status status = Status::Failed;
  std::string reason;
  /// The worker's answer (run_check.h), when it gave one.
  std::string line;
  /// CPU time the worker took (user and system), when one ran.
  std::chrono::microseconds cpu{0};
};

class VerifierPool {
 public:
  explicit VerifierPool(VerifierSettings settings);

  /// Plays `proof` again in a worker; waits for a free one.
  Verdict verify(std::string_view proof);

  const VerifierSettings& settings() const { return settings_; }

 private:
  Verdict runWorker(std::string_view proof) const;
  /// What a worker's end (`status` of waitpid, killed when `overran`) and answer mean.
  Verdict verdictOf(int status, bool overran, const std::string& answer) const;

  const VerifierSettings settings_;
  std::mutex mutex_;
  std::condition_variable freed_;
  int running_ = 0;
  int waiting_ = 0;
};

}  // namespace ranking
