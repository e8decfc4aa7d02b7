/*
 * Writes a run's input events as lines of text and reads them back into an InputRecord. Writing
 * and parsing share the phase, key and gesture names, so a word written is a word understood, and
 * coordinates are printed with enough digits to return unchanged. The parser goes line by line,
 * turns the first bad line into a message and hands back no partial record. Reading a file puts
 * the size-limited reader in front of that parser and the file's name in front of its messages.
 */
#include "sdl/replay.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/decimal.h"
#include "engine/core/file_reading.h"
#include "engine/core/quoted_text.h"

namespace sdl {
namespace {

constexpr std::string_view kHeader = "# pawsprint input record 1";
// Far outside any screen, but small enough that no float trouble follows from a hand-edited file.
constexpr float kLargestCoordinate = 1.0e6f;
constexpr int kLargestTouchId = 1 << 20;

constexpr std::string_view phaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began:
      return "began";
    case engine::TouchPhase::Moved:
      return "moved";
    case engine::TouchPhase::Ended:
      return "ended";
    case engine::TouchPhase::Cancelled:
      return "cancelled";
  }
  // Reached only by a value that is none of the cases above. The switch has no default, so a
  // compiler can warn when a new phase lacks a name.
  return "began";
}

// Compares against phaseName rather than a second list of words, so the two directions cannot
// drift apart. A new phase must join the list here too, or it would be written but not read back.
std::optional<engine::TouchPhase> phaseNamed(std::string_view name) {
  for (const auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                           engine::TouchPhase::Ended, engine::TouchPhase::Cancelled}) {
    if (phaseName(phase) == name) {
      return phase;
    }
  }
  return std::nullopt;
}

using engine::NavigationKey;

constexpr std::pair<NavigationKey, std::string_view> kKeyNames[] = {
    {NavigationKey::Up, "up"},       {NavigationKey::Down, "down"},
    {NavigationKey::Left, "left"},   {NavigationKey::Right, "right"},
    {NavigationKey::Next, "next"},   {NavigationKey::Previous, "previous"},
    {NavigationKey::Press, "press"}, {NavigationKey::Back, "back"}};
constexpr std::pair<KeyGesture, std::string_view> kGestureNames[] = {
    {KeyGesture::None, "none"},
    {KeyGesture::Tap, "tap"},
    {KeyGesture::FlickUp, "flick-up"},
    {KeyGesture::FlickDown, "flick-down"},
    {KeyGesture::FlickLeft, "flick-left"},
    {KeyGesture::FlickRight, "flick-right"}};

// A value absent from the table gets the first entry's word, so the order of the tables matters:
// an unlisted gesture would be written as none, an unlisted key as up.
template <typename Value, std::size_t N>
std::string_view nameOf(const std::pair<Value, std::string_view> (&names)[N], Value value) {
  for (const auto& [candidate, name] : names) {
    if (candidate == value) return name;
  }
  return names[0].second;
}

template <typename Value, std::size_t N>
std::optional<Value> valueNamed(const std::pair<Value, std::string_view> (&names)[N],
                                std::string_view name) {
  for (const auto& [value, candidate] : names) {
    if (candidate == name) return value;
  }
  return std::nullopt;
}

// Splits at runs of spaces, tabs and carriage returns, so a file with CRLF line ends parses like
// one with LF, and a blank line gives no words. The views point into the caller's text and must
// not outlive it.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > at) {
      result.push_back(line.substr(at, end - at));
    }
    at = end;
  }
  return result;
}

// The whole text must be the number: 12 is taken, while 12x leaves a character over and is
// refused, as is an empty text. For an unsigned type from_chars also refuses a minus sign, and a
// value too large for the type is an error rather than wrapped.
template <typename Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return value;
}

template <>
std::optional<float> number<float>(std::string_view text) {
  return engine::parseDecimalFloat(text);
}

std::string formatCoordinate(float value) {
  // %.9g round-trips every float, so a replay sees the very values the run saw.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

}  // namespace

// Text input is left out, and of the host actions only the three that writeRecordedEvent has words
// for pass. The two must agree: an action let through here without a case there would vanish from
// the record.
bool isRecordable(const InputEvent& event) {
  if (std::holds_alternative<TextInput>(event)) {
    return false;
  }
  if (!std::holds_alternative<HostAction>(event)) {
    return true;
  }
  const HostAction action = std::get<HostAction>(event);
  return action == HostAction::EnterBackground || action == HostAction::EnterForeground ||
         action == HostAction::PauseKey;
}

void writeRecordHeader(std::ostream& out, std::uint64_t seed) {
  out << kHeader << "\n# FRAME touch began|moved|ended|cancelled ID X Y | FRAME key KEY GESTURE | "
      << "FRAME wheel X Y NOTCHES | FRAME background|foreground|pause\nseed " << seed << '\n';
}

void writeRecordedEvent(std::ostream& out, const RecordedEvent& recorded) {
  if (const auto* touch = std::get_if<TouchInput>(&recorded.event)) {
    out << recorded.frame << " touch " << phaseName(touch->phase) << ' ' << touch->id << ' '
        << formatCoordinate(touch->location.x) << ' ' << formatCoordinate(touch->location.y)
        << '\n';
    return;
  }
  if (const auto* key = std::get_if<KeyInput>(&recorded.event)) {
    out << recorded.frame << " key " << nameOf(kKeyNames, key->key) << ' '
        << nameOf(kGestureNames, key->gesture) << '\n';
    return;
  }
  if (const auto* wheel = std::get_if<WheelInput>(&recorded.event)) {
    out << recorded.frame << " wheel " << formatCoordinate(wheel->location.x) << ' '
        << formatCoordinate(wheel->location.y) << ' ' << formatCoordinate(wheel->notches) << '\n';
    return;
  }
  // By here the event must be a host action: std::get throws for another alternative such as
  // TextInput, so isRecordable is to be asked first. An action without a case writes nothing.
  switch (std::get<HostAction>(recorded.event)) {
    case HostAction::EnterBackground:
      out << recorded.frame << " background\n";
      break;
    case HostAction::EnterForeground:
      out << recorded.frame << " foreground\n";
      break;
    case HostAction::PauseKey:
      out << recorded.frame << " pause\n";
      break;
    default:
      break;
  }
}

std::variant<InputRecord, std::string> parseInputRecord(std::string_view text) {
  InputRecord record;
  int lineNumber = 0;
  std::uint64_t lastFrame = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);

    const auto fields = words(line);
    // The header line is skipped here as a comment, so a record parses without it too. Skipped
    // lines have already been counted, which keeps the line numbers in messages true to the text.
    if (fields.empty() || fields[0].starts_with('#')) {
      continue;
    }
    const auto problem = [&](std::string_view what) {
      return "line " + std::to_string(lineNumber) + ": " + std::string(what);
    };
    if (fields[0] == "seed") {
      const auto seed = fields.size() == 2 ? number<std::uint64_t>(fields[1]) : std::nullopt;
      if (!seed) return problem("seed takes one whole number");
      // A later seed line replaces an earlier one; with none, the seed stays empty.
      record.seed = *seed;
      continue;
    }
    const auto frame = number<std::uint64_t>(fields[0]);
    if (!frame) return problem("expected a frame number, found " + engine::quotedText(fields[0]));
    // Equal frames are allowed, as several events may come before the same frame: 120, 120, 121
    // passes, but 121, 120 does not.
    if (*frame < lastFrame) return problem("frames must not decrease");
    lastFrame = *frame;
    if (fields.size() < 2) return problem("a frame needs an event");

    const std::string_view kind = fields[1];
    if (kind == "touch") {
      if (fields.size() != 6) return problem("touch takes PHASE ID X Y");
      const auto phase = phaseNamed(fields[2]);
      if (!phase) return problem("unknown phase " + engine::quotedText(fields[2]));
      const auto id = number<int>(fields[3]);
      if (!id || *id < 0 || *id > kLargestTouchId) return problem("bad touch id");
      const auto x = number<float>(fields[4]);
      const auto y = number<float>(fields[5]);
      // The finiteness test is needed beside the range test: NaN is never greater than the limit,
      // so the range alone would let it through.
      if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y) ||
          std::abs(*x) > kLargestCoordinate || std::abs(*y) > kLargestCoordinate) {
        return problem("bad touch location");
      }
      record.events.push_back({*frame, TouchInput{*phase, *id, {*x, *y}}});
    } else if (kind == "key") {
      if (fields.size() != 4) return problem("key takes KEY GESTURE");
      const auto key = valueNamed(kKeyNames, fields[2]);
      const auto gesture = valueNamed(kGestureNames, fields[3]);
      if (!key) return problem("unknown key " + engine::quotedText(fields[2]));
      if (!gesture) return problem("unknown gesture " + engine::quotedText(fields[3]));
      record.events.push_back({*frame, KeyInput{*key, *gesture}});
    } else if (kind == "wheel") {
      if (fields.size() != 5) return problem("wheel takes X Y NOTCHES");
      const auto x = number<float>(fields[2]);
      const auto y = number<float>(fields[3]);
      const auto notches = number<float>(fields[4]);
      const auto sane = [](const std::optional<float>& value) {
        return value && std::isfinite(*value) && std::abs(*value) <= kLargestCoordinate;
      };
      if (!sane(x) || !sane(y) || !sane(notches)) return problem("bad wheel location or turn");
      record.events.push_back({*frame, WheelInput{{*x, *y}, *notches}});
    } else if (fields.size() != 2) {
      // The kinds below stand alone, so their word count is checked once, ahead of their names.
      return problem(engine::quotedText(kind) + " takes nothing after it");
    } else if (kind == "background") {
      record.events.push_back({*frame, HostAction::EnterBackground});
    } else if (kind == "foreground") {
      record.events.push_back({*frame, HostAction::EnterForeground});
    } else if (kind == "pause") {
      record.events.push_back({*frame, HostAction::PauseKey});
    } else {
      return problem("unknown event " + engine::quotedText(kind));
    }
  }
  return record;
}

std::variant<InputRecord, std::string> readInputRecordFile(const std::string& path) {
  const std::string name = engine::quotedPath(path);
  const engine::FileReading reading = engine::readRegularFile(path, kLargestRecordFile);
  if (reading.outcome == engine::FileReading::Outcome::Missing) {
    return "cannot open " + name + " (" + std::strerror(ENOENT) + ")";
  }
  if (!reading.read()) {
    return name + " " + reading.problem;
  }
  auto parsed = parseInputRecord(reading.bytes);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    return name + ", " + *problem;
  }
  return parsed;
}

}  // namespace sdl
