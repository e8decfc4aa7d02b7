/*
 * Holds undelivered board values and run proofs in memory and mirrors them to two files, one for
 * each kind. load() fills both through the same add() and addRun() that callers use, so their
 * rules on duplicates and size hold for stored entries too. save() writes the whole state out
 * again, or removes the file whose part is empty. load() has to come before save(), because saving
 * a queue that was not loaded would replace or remove what is on disk.
 */
#include "ranking/client/submission_queue.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"
#include "ranking/client/board_lines.h"

namespace ranking {

namespace {

// Compared byte for byte when loading: with a changed text, files already on disk no longer match
// and their runs are discarded.
constexpr std::string_view kRunsHeader =
    "# PawSprint runs not yet delivered: \"run BYTES\", the proof\n";
// Proofs are at most 1 MiB (sdl/run_proof.h); the file holds many.
constexpr std::size_t kLargestRunsFile = 64 * 1024 * 1024;
constexpr std::size_t kLargestProof = 1024 * 1024;

}  // namespace

void SubmissionQueue::load() {
  values_.fill(std::nullopt);
  runs_.clear();
  if (path_.empty()) {
    return;
  }
  // Runs come first because the early returns below, for a values file that is missing or
  // unreadable, would otherwise skip them.
  loadRuns();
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
    // When a board is listed twice the higher value stays: 100 and then 80 leaves 100.
    add(board, value);
    return true;
  });
}

void SubmissionQueue::loadRuns() {
  const std::string path = runsPath();
  const engine::FileReading reading = engine::readRegularFile(path, kLargestRunsFile);
  if (reading.outcome == engine::FileReading::Outcome::Failed) {
    runsUnreadable_ = true;
    engine::log(engine::LogLevel::Error, "ranking",
                "the queue of runs " + engine::quotedPath(path) + " " + reading.problem +
                    "; it is left as it is and not written over this run");
    return;
  }
  if (!reading.read()) {
    return;
  }
  std::string_view rest = reading.bytes;
  if (!rest.starts_with(kRunsHeader)) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "the queue of runs " + engine::quotedPath(path) + " is not one; it is replaced");
    return;
  }
  rest.remove_prefix(kRunsHeader.size());
  // Entries are cut by their stated length, so a proof may hold line breaks itself. For "run
  // 5\nabcde", end is 5, the proof is the 5 bytes from offset 6, and 5 + 1 + 5 = 11 bytes are
  // consumed.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    std::size_t bytes = 0;
    // The number must reach the end of the line, so "run 12x" fails. A missing or overflowing
    // number leaves bytes at 0 and fails too. The npos test has to precede the subtraction, which
    // would wrap without a line break.
    const bool sized = line.starts_with("run ") &&
                       std::from_chars(line.data() + 4, line.data() + line.size(), bytes).ptr ==
                           line.data() + line.size() &&
                       bytes > 0 && bytes <= kLargestProof && end != std::string_view::npos &&
                       rest.size() - end - 1 >= bytes;
    if (!sized) {
      // A write cut short leaves a torn last run: the ones before it are whole.
      engine::log(engine::LogLevel::Warning, "ranking",
                  "the queue of runs " + engine::quotedPath(path) +
                      " ends in a damaged entry; the runs before it are kept");
      return;
    }
    addRun(std::string(rest.substr(end + 1, bytes)));
    rest.remove_prefix(end + 1 + bytes);
  }
}

std::optional<std::string> SubmissionQueue::saveRuns() const {
  const std::string path = runsPath();
  if (runsUnreadable_) {
    return "the queue of runs " + engine::quotedPath(path) + " could not be read, so it is kept";
  }
  if (runs_.empty()) {
    // A file that is already gone counts as removed.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
      return "cannot remove " + path;
    }
    return std::nullopt;
  }
  std::string content(kRunsHeader);
  for (const std::string& proof : runs_) {
    content += "run " + std::to_string(proof.size()) + '\n';
    content += proof;
  }
  return engine::replaceFile(path, content);
}

std::optional<std::string> SubmissionQueue::save() const {
  if (path_.empty()) {
    return std::nullopt;
  }
  // A problem with the runs returns here, before the values file is touched.
  if (auto problem = saveRuns()) {
    return problem;
  }
  if (unreadable_) {
    return "the queue file " + engine::quotedPath(path_) + " could not be read, so it is kept";
  }
  if (!hasValues()) {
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
  // Must precede the indexing below, since the board number is used directly as the array index.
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
    // If 100 was sent and 120 queued meanwhile, 120 stays for the next delivery; a queued 100 or
    // less is covered by what was sent.
    if (values_[board] && sent[board] && *values_[board] <= *sent[board]) {
      values_[board].reset();
    }
  }
}

void SubmissionQueue::addRun(std::string proof) {
  // loadRuns() takes an empty or oversized entry for damage and stops there, so queuing one would
  // cost every run stored after it.
  if (proof.empty() || proof.size() > kLargestProof ||
      std::find(runs_.begin(), runs_.end(), proof) != runs_.end()) {
    return;
  }
  if (runs_.size() >= kMostQueuedRuns) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "more than " + std::to_string(kMostQueuedRuns) +
                    " runs wait to be delivered; the oldest is dropped");
    runs_.pop_front();
  }
  runs_.push_back(std::move(proof));
}

void SubmissionQueue::removeRun(const std::string& proof) {
  // Matches by content rather than position, as the queue may have shifted since the proof was
  // read. One erase is enough because addRun() admits no duplicates.
  if (const auto found = std::find(runs_.begin(), runs_.end(), proof); found != runs_.end()) {
    runs_.erase(found);
  }
}

bool SubmissionQueue::hasValues() const {
  for (const auto& value : values_) {
    if (value) {
      return true;
    }
  }
  return false;
}

bool SubmissionQueue::empty() const {
  return !hasValues() && runs_.empty();
}

}  // namespace ranking
