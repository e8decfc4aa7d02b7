// Helpers shared by the store tests: a private temporary folder and a capture of log lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace store_test {

/// A fresh folder for one test's files, removed with everything in it at the end.
class TempFolder : public testing_support::TempFolder {
 public:
  TempFolder() : testing_support::TempFolder("pawsprint-store") {}
};

/// Makes a folder refuse changes while it lives: no files created, renamed or removed in it.
/// Permissions alone do not stop root, so for root the folder is also marked immutable; where
/// neither works, active() is false and the test should skip.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string path);
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  ~ReadOnlyFolder() { release(); }

  bool active() const { return active_; }
  /// Makes the folder writable again before the end of the scope.
  void release();

 private:
  std::string path_;
  bool active_ = false;
  bool immutable_ = false;
};

/// Collects every engine log line while it lives, then restores the sink that was there before.
class LogCapture {
 public:
  LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture();

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  engine::LogSink previous_;
};

/// The whole content of `path` ("<missing>" when it cannot be read), for byte-exact comparison.
std::string contentOf(const std::string& path);
/// Replaces the content of `path` with `bytes`.
void writeContent(const std::string& path, std::string_view bytes);
/// Whether anything exists at `path`.
bool exists(const std::string& path);

}  // namespace store_test
