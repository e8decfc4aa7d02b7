// What every golden replay is played in, on the desktop and in the browser alike: the desktop
// program's default window (which decides where the layouts put their buttons), English, and a
// calendar that stands still, so that a replay ends on the same state wherever and whenever it
// runs. A replay is an input record (sdl/replay.h) with a "# frames N" comment: frames to run.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "sdl/replay.h"

namespace golden {

/// 2026-01-15 12:00 UTC: the middle of a day in every time zone, so no date test is near a turn.
/// The local calendar follows the zone: the replays are played with TZ=UTC.
inline constexpr std::time_t kClock = 1'768'478'400;
inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;
inline constexpr const char* kLanguage = "en";
/// Frames run after the last event of a replay that does not say how long it is.
inline constexpr std::uint64_t kSettleFrames = 120;

/// How long a replay runs, and what was wrong with its "# frames" line if anything.
struct FramesToPlay {
  std::uint64_t frames = 0;
  std::string problem;  // empty when the line was good or missing
};

/// The frames of the record `text` (parsed as `record`): its "# frames N" line, or its last
/// event plus kSettleFrames when it has none or a bad one.
FramesToPlay framesToPlay(std::string_view text, const sdl::InputRecord& record);

/// Makes the game's calendar read kClock from now on.
void stopCalendar();

}  // namespace golden
