#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "D";
    case LogLevel::Info:
      return "I";
    case LogLevel::Warning:
      return "W";
    case LogLevel::Error:
      return "E";
  }
  return "?";
}

}  // namespace

void log(LogLevel level, std::string_view tag, std::string_view message) {
  if (const LogSink& sink = currentSink()) {
    sink(level, tag, message);
    return;
  }
  std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
               tag.data(), static_cast<int>(message.size()), message.data());
}

LogSink setLogSink(LogSink sink) {
  return std::exchange(currentSink(), std::move(sink));
}

}  // namespace engine
