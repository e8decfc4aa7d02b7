#include "ranking/client/submission_queue.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "ranking/client/private_file.h"

namespace ranking {
namespace {

constexpr std::string_view kTag = "ranking";

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

}  // namespace

void SubmissionQueue::load() {
  values_.fill(std::nullopt);
  if (path_.empty()) {
    return;
  }
  const auto content = engine::readFile(path_);
  if (!content) {
    return;
  }
  std::istringstream lines(*content);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::size_t space = line.find(' ');
    int board = -1;
    std::int64_t value = 0;
    const std::string_view text(line);
    if (space == std::string::npos || !parseNumber(text.substr(0, space), board) ||
        !parseNumber(text.substr(space + 1), value) || !boardById(board) ||
        valueProblem(*boardById(board), value)) {
      engine::log(engine::LogLevel::Warning, kTag,
                  path_ + " line " + std::to_string(lineNumber) + " is not 'BOARD VALUE'; skipped");
      continue;
    }
    add(board, value);
  }
}

std::optional<std::string> SubmissionQueue::save() const {
  if (path_.empty()) {
    return std::nullopt;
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
  return replacePrivateFile(path_, content);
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
