/*
 * Builds and reads the text proof of a run: a header, lines of key and value, then the run's
 * inputs as an input record. RunProofRecorder goes in order: begin() opens a run and drops what an
 * earlier one left, observe() adds events as lines, end() joins the parts. parseRunProof takes
 * such a text apart, leaving the inputs to parseInputRecord.
 */
#include "sdl/run_proof.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/quoted_text.h"

namespace sdl {
namespace {

constexpr std::string_view kProofHeader = "# pawsprint run proof 1";
constexpr std::string_view kRecordHeader = "# pawsprint input record 1";
// Keys are short words of the format: anything else is not one of its lines.
constexpr std::size_t kLongestKey = 32;

bool isKey(std::string_view key) {
  if (key.empty() || key.size() > kLongestKey) {
    return false;
  }
  for (const char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::variant<RunProof, std::string> parseRunProof(std::string_view text) {
  if (text.size() > kLargestRunProof) {
    return "the proof is " + std::to_string(text.size()) + " bytes, more than the " +
           std::to_string(kLargestRunProof) + " a run can take";
  }
  if (!text.starts_with(kProofHeader)) {
    return std::string("not a run proof: it must start with \"") + std::string(kProofHeader) + "\"";
  }
  RunProof proof;
  std::size_t at = 0;
  int line = 0;
  while (at < text.size()) {
    // With no newline left, find gives npos, and the minimum makes the last line end with the
    // text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view row = text.substr(at, end - at);
    ++line;
    if (row == kRecordHeader) {
      auto record = parseInputRecord(text.substr(at));
      if (auto* problem = std::get_if<std::string>(&record)) {
        return "in the inputs: " + *problem;
      }
      proof.record = std::move(std::get<InputRecord>(record));
      return proof;
    }
    at = end + 1;
    if (row.empty() || row.starts_with('#')) {
      continue;
    }
    // Only the first space splits: "screen 2048 1536" gives the key screen and the value "2048
    // 1536".
    const std::size_t space = row.find(' ');
    const std::string_view key = row.substr(0, space);
    if (space == std::string_view::npos || !isKey(key)) {
      return "line " + std::to_string(line) + ": expected \"key value\", found " +
             engine::quotedText(row);
    }
    if (!proof.fields.emplace(std::string(key), std::string(row.substr(space + 1))).second) {
      return "line " + std::to_string(line) + ": " + engine::quotedText(key) + " is given twice";
    }
  }
  return std::string("the proof holds no input record");
}

void RunProofRecorder::begin(std::string_view startLines, std::uint64_t frame,
                             engine::Size screen) {
  running_ = true;
  overflowed_ = false;
  startFrame_ = frame;
  std::ostringstream head;
  head << kProofHeader << '\n'
       << startLines << "screen " << std::lround(screen.width) << ' ' << std::lround(screen.height)
       << '\n';
  head_ = head.str();
  events_.clear();
}

void RunProofRecorder::observe(const RecordedEvent& event) {
  if (!running_ || overflowed_) {
    return;
  }
  std::ostringstream line;
  // Frames are kept relative to the run: begun at frame 500, an event at 620 is written as 120.
  // They are unsigned, so an event must not be older than the start.
  writeRecordedEvent(line, {event.frame - startFrame_, event.event});
  events_ += line.str();
  // Keeps 4096 bytes free for the lines that end() adds.
  if (head_.size() + events_.size() > kLargestRunProof - 4096) {
    overflowed_ = true;
    events_.clear();
  }
}

std::optional<std::string> RunProofRecorder::end(std::string_view outcomeLines,
                                                 std::uint64_t frame) {
  if (!running_) {
    return std::nullopt;
  }
  running_ = false;
  if (overflowed_) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "the run's inputs outgrew a proof; it goes to no world board");
    return std::nullopt;
  }
  std::string proof = head_;
  proof += "frames " + std::to_string(frame - startFrame_) + "\n";
  // The outcome lines must end with a newline, as the parser knows the record's header only when
  // it fills a line of its own.
  proof += outcomeLines;
  proof += kRecordHeader;
  proof += '\n';
  proof += events_;
  head_.clear();
  events_.clear();
  return proof;
}

}  // namespace sdl
