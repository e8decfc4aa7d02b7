// Feeds arbitrary bytes to the input-record parser. Beyond "no crash, no sanitizer report": a
// refused record must say why in a short printable line, and an accepted one, written out again
// by the recorder and read back, must give the very same seed and events.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "sdl/replay.h"

namespace {

// A problem line names the line and quotes a cut-short, escaped piece of it: never long.
constexpr std::size_t kLongestProblem = 1024;

bool sameRecord(const sdl::InputRecord& a, const sdl::InputRecord& b) {
  return a.seed == b.seed &&
         std::equal(a.events.begin(), a.events.end(), b.events.begin(), b.events.end(),
                    [](const sdl::RecordedEvent& x, const sdl::RecordedEvent& y) {
                      return x.frame == y.frame && x.event == y.event;
                    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parsed = sdl::parseInputRecord(bytes);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    if (problem->empty() || problem->size() > kLongestProblem ||
        !std::all_of(problem->begin(), problem->end(),
                     [](char c) { return c >= ' ' && c <= '~'; })) {
      std::abort();  // a refusal that says nothing, or one that copies the input's bytes
    }
    return 0;
  }
  const auto& record = std::get<sdl::InputRecord>(parsed);
  std::ostringstream written;
  if (record.seed) {
    sdl::writeRecordHeader(written, *record.seed);
  }
  for (const sdl::RecordedEvent& event : record.events) {
    if (!sdl::isRecordable(event.event)) {
      std::abort();  // the parser made an event the recorder would never write
    }
    sdl::writeRecordedEvent(written, event);
  }
  const auto again = sdl::parseInputRecord(written.str());
  const auto* reread = std::get_if<sdl::InputRecord>(&again);
  if (!reread || !sameRecord(record, *reread)) {
    std::abort();  // what the recorder writes must read back as the same record
  }
  return 0;
}
