// Input records: every touch and lifecycle change a run received, with the frame it came before,
// so that the run can be fed back and, with the same seed, reproduced exactly.
//
// The format is text, one event per line; '#' starts a comment line:
//
//   # pawsprint input record 1
//   seed 42
//   120 touch began 0 1024.5 768
//   121 touch moved 0 1100 768
//   123 touch ended 0 1190 770
//   300 background
//   420 foreground
//   500 pause
//   510 key press tap
//   530 wheel 1024 700 -1
//
// FRAME is the number of frames (1/60 s each) that had run when the event was delivered; frames
// never decrease. Touches carry the phase (began, moved, ended, cancelled), the touch id and the
// location in design units (2048 x 1536, origin bottom-left). A key (or gamepad button) carries
// what it does to the focus (up, down, left, right, next, previous, press, back) and its gesture
// in a run (none, tap, flick-up, flick-down, flick-left, flick-right); the wheel its place and
// turn. "pause" is the pause key of older records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdl/sdl_input.h"

namespace sdl {

/// One recorded event: what was delivered and before which frame.
struct RecordedEvent {
  std::uint64_t frame = 0;
  InputEvent event;
};

struct InputRecord {
  std::optional<std::uint64_t> seed;
  std::vector<RecordedEvent> events;
};

/// The first lines of a record: the format's name and the seed of the run.
void writeRecordHeader(std::ostream& out, std::uint64_t seed);
/// One event as a line of the format. Touches, keys, the wheel, background, foreground and pause
/// are kept.
void writeRecordedEvent(std::ostream& out, const RecordedEvent& event);

/// The record in `text`, or the first problem found ("line 7: unknown phase 'up'"); text from the
/// file is quoted with its control bytes escaped and cut short.
std::variant<InputRecord, std::string> parseInputRecord(std::string_view text);

/// The largest record file read: hours of play with a finger on the screen all the time.
inline constexpr std::size_t kLargestRecordFile = 64 * 1024 * 1024;

/// The record in the file at `path`, or why it cannot be used. Only a regular file of at most
/// kLargestRecordFile bytes is read (a device, a pipe or a folder is refused without waiting).
std::variant<InputRecord, std::string> readInputRecordFile(const std::string& path);

/// Whether an event belongs in a record (it changes what the game sees).
bool isRecordable(const InputEvent& event);

}  // namespace sdl
