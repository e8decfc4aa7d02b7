#include "ranking/client/submission_queue.h"

#include <cerrno>
#include <cstdio>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"
#include "ranking/client/board_lines.h"

namespace ranking {

void SubmissionQueue::load() {
  values_.fill(std::nullopt);
  if (path_.empty()) {
    return;
  }
  const engine::FileReading reading = engine::readRegularFile(path_, engine::kLargestSmallFile);
  if (reading.outcome == engine::FileReading::Outcome::Failed) {
    // Values not yet delivered may be in it: removing or replacing it would lose them.
    unreadable_ = true;
    engine::log(engine::LogLevel::Error, "ranking",
                "the ranking queue " + engine::quotedPath(path_) + " " + reading.problem +
                    "; it is left as it is and not written over this run");
    return;
  }
  if (!reading.read()) {
    return;  // missing, or not a file the queue could have written: the next save replaces it
  }
  readBoardLines(reading.bytes, path_, [this](int board, std::int64_t value) {
    if (valueProblem(*boardById(board), value)) {
      return false;
    }
    add(board, value);
    return true;
  });
}

std::optional<std::string> SubmissionQueue::save() const {
  if (path_.empty()) {
    return std::nullopt;
  }
  if (unreadable_) {
    return "the queue file " + engine::quotedPath(path_) + " could not be read, so it is kept";
  }
  if (empty()) {
    if (std::remove(path_.c_str()) != 0 && errno != ENOENT) {
      return "cannot remove " + path_;
    }
    return std::nullopt;
  }
  std::string content = "# PawSprint ranking values not yet delivered: BOARD VALUE\n";
  for (int board = 0; board < kBoardCount; ++board) {
    if (const auto& value = values_[static_cast<std::size_t>(board)]) {
      content += std::to_string(board) + ' ' + std::to_string(*value) + '\n';
    }
  }
  return engine::replaceFile(path_, content);
}

void SubmissionQueue::add(int board, std::int64_t value) {
  if (!boardById(board)) {
    return;
  }
  auto& slot = values_[static_cast<std::size_t>(board)];
  if (!slot || value > *slot) {
    slot = value;
  }
}

void SubmissionQueue::remove(const BoardValues& sent) {
  for (std::size_t board = 0; board < values_.size(); ++board) {
    if (values_[board] && sent[board] && *values_[board] <= *sent[board]) {
      values_[board].reset();
    }
  }
}

bool SubmissionQueue::empty() const {
  for (const auto& value : values_) {
    if (value) {
      return false;
    }
  }
  return true;
}

}  // namespace ranking
