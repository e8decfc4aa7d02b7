#include "engine/store/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/file_descriptor.h"
#include "engine/store/private_file.h"
#include "engine/store/settings_file.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "store";
// Set-aside names tried before giving up; more damaged saves than this means something else is
// wrong, and keeping the file in place is the safe answer.
constexpr int kSetAsideAttempts = 100;

std::string errorText() {
  return std::strerror(errno);
}

struct ReadOutcome {
  enum class Status { Read, Missing, Failed } status;
  std::string bytes;
  std::string error;
};

ReadOutcome readWhole(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    // ENOTDIR: a file stands where a folder of the path should be, so no settings file exists.
    if (errno == ENOENT || errno == ENOTDIR) {
      return {ReadOutcome::Status::Missing, {}, {}};
    }
    return {ReadOutcome::Status::Failed, {}, errorText()};
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) {
      return {ReadOutcome::Status::Read, std::move(bytes), {}};
    }
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return {ReadOutcome::Status::Failed, {}, errorText()};
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

FileStore::FileStore(std::string path) : path_(std::move(path)) {
  load();
}

void FileStore::load() {
  const ReadOutcome read = readWhole(path_);
  if (read.status == ReadOutcome::Status::Missing) {
    return;  // first launch: nothing saved yet
  }
  std::string problem;
  if (read.status == ReadOutcome::Status::Failed) {
    problem = "cannot be read (" + read.error + ")";
  } else {
    SettingsFileContent content = readSettingsFile(read.bytes);
    if (content.entries) {
      replaceEntries(std::move(*content.entries));
      return;
    }
    problem = std::move(content.problem);
  }
  badFileInPlace_ = true;
  const std::string what = "settings file " + quotedPath(path_) + " is unusable: " + problem;
  if (setAside()) {
    log(LogLevel::Warning, kTag,
        what + "; moved it to " + quotedPath(setAsidePath_) + " and started with empty settings");
  } else {
    log(LogLevel::Error, kTag,
        what + "; could not move it aside (" + errorText() +
            "), so it is kept and will not be overwritten; started with empty settings");
  }
}

bool FileStore::setAside() {
  for (int attempt = 1; attempt <= kSetAsideAttempts; ++attempt) {
    std::string aside = path_ + ".damaged";
    if (attempt > 1) {
      aside += "-" + std::to_string(attempt);
    }
    // rename() would replace an earlier set-aside file: skip names that are taken.
    if (exists(aside)) {
      continue;
    }
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
      return false;
    }
    setAsidePath_ = std::move(aside);
    badFileInPlace_ = false;
    return true;
  }
  errno = EEXIST;
  return false;
}

bool FileStore::flush() {
  MemoryStore::flush();
  lastFlushFailed_ = true;
  const auto fail = [this](std::string_view step) {
    log(LogLevel::Error, kTag,
        "cannot save settings to " + quotedPath(path_) + ": " + std::string(step) +
            "; the settings stay in memory");
    return false;
  };
  if (badFileInPlace_ && !setAside()) {
    return fail("an unusable file is in the way and cannot be moved aside (" + errorText() + ")");
  }
  const std::optional<std::string> bytes = writeSettingsFile(entries());
  if (!bytes) {
    return fail("an entry is larger than the file format allows (4 GiB)");
  }

  if (const auto problem = replaceFile(path_, *bytes)) {
    return fail(*problem);
  }
  lastFlushFailed_ = false;
  return true;
}

}  // namespace engine
