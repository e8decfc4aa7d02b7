/*
 * Finds how many frames a golden replay runs and stops the game's calendar. The count starts as
 * the last event's frame plus kSettleFrames, and a good frames comment replaces it.
 */
#include "golden/conditions.h"

#include <charconv>
#include <sstream>

#include "core/common.h"

namespace golden {
namespace {

constexpr std::string_view kFramesComment = "# frames ";

}  // namespace

FramesToPlay framesToPlay(std::string_view text, const sdl::InputRecord& record) {
  FramesToPlay play;
  play.frames = (record.events.empty() ? 0 : record.events.back().frame) + kSettleFrames;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(kFramesComment)) continue;
    const std::string_view digits = std::string_view(line).substr(kFramesComment.size());
    std::uint64_t frames = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), frames);
    // The number must fill the rest of the line: "# frames 600" gives 600, but a trailing space
    // sets the problem and keeps the fallback.
    if (error == std::errc{} && end == digits.data() + digits.size()) {
      play.frames = frames;
    } else {
      play.problem = "'" + line + "' gives no number of frames; running to the last event";
    }
    break;
  }
  return play;
}

void stopCalendar() {
  pawsprint::Common::getInstance()->setClockForTesting([] { return kClock; });
}

}  // namespace golden
