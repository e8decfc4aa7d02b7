/*
 * Keeps settings in memory and saves them as one whole file. Construction loads the file once and
 * ends in one of three states: entries taken over, empty with saving allowed, or empty with saving
 * barred. Two members carry that result to flush(): notSaving_, whose text bars writing for the
 * rest of the run, and badFileInPlace_, which demands that an unusable file be moved away before a
 * new one takes its path.
 */
#include "engine/store/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"
#include "engine/store/settings_file.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "store";

std::string errorText() {
  return std::strerror(errno);
}

}  // namespace

FileStore::FileStore(std::string path) : path_(std::move(path)) {
  load(readRegularFile(path_, kLargestSaveFile));
}

FileStore::FileStore(std::string path, const FileReading& found) : path_(std::move(path)) {
  load(found);
}

FileStore::FileStore(std::string path, ReadOnly readOnly) : path_(std::move(path)) {
  // Must come before load(): a set reason makes load() leave an unusable file where it is, and
  // this reason then outlasts one from a failed read.
  saveNothing(std::move(readOnly.reason));
  load(readRegularFile(path_, kLargestSaveFile));
}

void FileStore::saveNothing(std::string reason) {
  // The first reason wins. An empty notSaving_ means saving is allowed, so a reason must have
  // text.
  if (notSaving_.empty()) {
    notSaving_ = std::move(reason);
  }
}

void FileStore::load(const FileReading& found) {
  using Outcome = FileReading::Outcome;
  if (found.outcome == Outcome::Missing) {
    return;  // first launch: nothing saved yet
  }
  if (found.outcome == Outcome::Failed) {
    // The bytes may be fine (a disk error, another user's permissions): setting the file aside or
    // saving a fresh one over it would lose the player's progress for a passing fault.
    saveNothing("it was there at start but " + found.problem);
    log(LogLevel::Error, kTag,
        "settings file " + quotedPath(path_) + " " + found.problem +
            "; it is left as it is and this run saves nothing over it (its progress is not kept); "
            "started with empty settings");
    return;
  }
  std::string problem;
  if (found.outcome == Outcome::Refused) {
    problem = found.problem;
  } else {
    SettingsFileContent content = readSettingsFile(found.bytes);
    if (content.entries) {
      replaceEntries(std::move(*content.entries));
      return;
    }
    problem = std::move(content.problem);
  }
  // Set before the move is tried, so a failed move leaves it true and flush() tries again.
  badFileInPlace_ = true;
  const std::string what = "settings file " + quotedPath(path_) + " is unusable: " + problem;
  if (!notSaving_.empty()) {
    log(LogLevel::Warning, kTag,
        what + "; left as it is, since this run saves nothing; started with empty settings");
    return;
  }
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
  auto aside = setFileAside(path_);
  if (!aside) {
    return false;
  }
  setAsidePath_ = std::move(*aside);
  badFileInPlace_ = false;
  return true;
}

bool FileStore::flush() {
  MemoryStore::flush();
  if (!notSaving_.empty()) {
    if (!toldNotSaving_) {
      // Later flushes still return false but log nothing more.
      toldNotSaving_ = true;
      log(LogLevel::Error, kTag,
          "not saving settings to " + quotedPath(path_) + ": " + notSaving_ +
              "; this run's progress stays in memory only");
    }
    return false;  // saving nothing on purpose (said once) is no failed write
  }
  // Assumed failed until the file is replaced, so each early return below leaves it true.
  lastFlushFailed_ = true;
  const auto fail = [this](std::string_view step) {
    log(LogLevel::Error, kTag,
        "cannot save settings to " + quotedPath(path_) + ": " + std::string(step) +
            "; the settings stay in memory");
    return false;
  };
  // If the move failed at start and fails again here, nothing is written; once it succeeds, the
  // flag clears and later flushes skip this step.
  if (badFileInPlace_ && !setAside()) {
    return fail("an unusable file is in the way and cannot be moved aside (" + errorText() + ")");
  }
  const std::optional<std::string> bytes = writeSettingsFile(entries());
  if (!bytes) {
    return fail("an entry is larger than the file format allows (4 GiB)");
  }

  // A value here is the problem's text, so this branch is the failure.
  if (const auto problem = replaceFile(path_, *bytes)) {
    return fail(*problem);
  }
  lastFlushFailed_ = false;
  return true;
}

}  // namespace engine
