/*
 * Formats a line to stderr or hands its parts to an installed sink, with one mutex guarding both
 * the sink and the output.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

// Hosts log from worker threads too (the online ranking's uploader): one line at a time.
std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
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
  // Held while the sink runs, so a sink that logs would lock this non-recursive mutex twice.
  const std::lock_guard lock(logMutex());
  if (const LogSink& sink = currentSink()) {
    sink(level, tag, message);
    return;
  }
  // A string_view need not end in a null byte, so the precision bounds what is printed.
  std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
               tag.data(), static_cast<int>(message.size()), message.data());
}

LogSink setLogSink(LogSink sink) {
  const std::lock_guard lock(logMutex());
  return std::exchange(currentSink(), std::move(sink));
}

}  // namespace engine
