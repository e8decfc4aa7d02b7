// The engine's log: one line per call, with a level and a tag. The desktop prints to stderr; tests
// can capture the lines to check what was reported. Safe to call from any thread; a sink must not
// log itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line, e.g. log(LogLevel::Warning, "store", "save file damaged; set aside as ...").
void log(LogLevel level, std::string_view tag, std::string_view message);

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

/// Sends every following line to `sink` instead of stderr; an empty sink restores stderr.
/// Returns the sink that was installed before.
LogSink setLogSink(LogSink sink);

}  // namespace engine
