// The values the service has not acknowledged yet, one per board, kept in a file so that a run
// played offline (or before a crash) reaches the ranking later. Boards only grow, so a newer value
// replaces an older one instead of queueing behind it.
#pragma once

#include <array>
#include <cstdint>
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

  const BoardValues& values() const { return values_; }
  bool empty() const;

 private:
  std::string path_;
  BoardValues values_{};
  // A file there that could not be read is never removed or replaced.
  bool unreadable_ = false;
};

}  // namespace ranking
