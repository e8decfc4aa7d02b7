// Collects the engine's log lines while it lives, then restores the previous sink.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace pawsprint::testing {

class LogCapture {
 public:
  LogCapture()
      : previous_(engine::setLogSink(
            [this](engine::LogLevel, std::string_view tag, std::string_view message) {
              lines_.push_back(std::string(tag) + ": " + std::string(message));
            })) {}
  ~LogCapture() { engine::setLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  engine::LogSink previous_;
};

}  // namespace pawsprint::testing
