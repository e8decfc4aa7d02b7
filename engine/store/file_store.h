// The settings store kept in one file (on the desktop, in SDL's preference folder; the host gives
// the path). Entries live in memory; flush() replaces the file atomically, so a crash or power cut
// at any moment leaves either the previous or the new file, never a mix. A damaged or foreign
// file is moved aside, reported once in the log, and the store starts empty. POSIX only, no SDL.
#pragma once

#include <string>

#include "engine/store/memory_store.h"

namespace engine {

class FileStore : public MemoryStore {
 public:
  /// Loads `path` if it exists. A missing file gives an empty store silently; an unreadable,
  /// damaged or foreign one is renamed to "<path>.damaged" (or "-2", "-3"... when that exists).
  explicit FileStore(std::string path);
  // Two stores replacing one file would undo each other's saves.
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  /// Replaces the file with every entry through replaceFile (private_file.h): a new 0600 file
  /// beside it, synced and renamed over it. Returns false and logs when any step failed (a full
  /// disk, a file-size limit); the entries stay in memory either way, for the next flush.
  bool flush() override;
  /// Failed after a flush that could not replace the file, until one does.
  FlushState flushState() const override {
    return lastFlushFailed_ ? FlushState::Failed : FlushState::Stored;
  }

  /// The settings file this store reads and replaces.
  const std::string& path() const { return path_; }
  /// Where a bad file found at opening was moved; empty when there was none (or moving failed).
  const std::string& setAsidePath() const { return setAsidePath_; }

 private:
  void load();
  bool setAside();

  std::string path_;
  std::string setAsidePath_;
  // A bad file that could not be moved aside is still at `path_`: flush must not replace it.
  bool badFileInPlace_ = false;
  bool lastFlushFailed_ = false;
};

}  // namespace engine
