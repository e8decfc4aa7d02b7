// What the service has not acknowledged yet, kept in files so that a run played offline (or before
// a crash) reaches the ranking later: the proofs of finished runs (the queue file's "-runs" twin),
// and bare board values left by older versions of the game, one per board (boards only grew, so a
// newer value replaced an older one).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "ranking/boards.h"

namespace ranking {

using BoardValues = std::array<std::optional<std::int64_t>, kBoardCount>;

class SubmissionQueue {
 public:
  /// The queue kept in `path` (empty: in memory only); nothing is read until load().
  explicit SubmissionQueue(std::string path) : path_(std::move(path)) {}

  /// Reads the file; a missing file is an empty queue, bad lines are skipped and logged. A file
  /// that is there but cannot be read is kept: save() then refuses to touch it.
  void load();
  /// Writes the file (removes it when empty); the reason when it failed.
  std::optional<std::string> save() const;

  /// Queues `value` for `board` unless a value at least as high is queued already.
  void add(int board, std::int64_t value);
  /// Drops what `sent` holds, keeping values queued since that are higher.
  void remove(const BoardValues& sent);

  /// Queues a finished run's proof (once); beyond kMostQueuedRuns the oldest goes (logged).
  void addRun(std::string proof);
  /// Drops the run `proof` once it was delivered or refused for good.
  void removeRun(const std::string& proof);
  /// The queued proofs, oldest first.
  const std::deque<std::string>& runs() const { return runs_; }

  const BoardValues& values() const { return values_; }
  bool hasValues() const;
  bool empty() const;

  /// Runs kept unsent at most: days of play offline.
  static constexpr std::size_t kMostQueuedRuns = 200;

 private:
  std::string runsPath() const { return path_.empty() ? path_ : path_ + "-runs"; }
  void loadRuns();
  std::optional<std::string> saveRuns() const;

  std::string path_;
  BoardValues values_{};
  std::deque<std::string> runs_;
  bool runsUnreadable_ = false;
  // A file there that could not be read is never removed or replaced.
  bool unreadable_ = false;
};

}  // namespace ranking
