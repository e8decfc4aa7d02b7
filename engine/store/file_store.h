// The settings store kept in one file (on the desktop, in SDL's preference folder; the host gives
// the path). Entries live in memory; flush() replaces the file atomically, so a crash or power cut
// at any moment leaves either the previous or the new file, never a mix. A damaged or foreign
// file (or anything but a regular file of at most kLargestSaveFile bytes) is moved aside,
// reported once in the log, and the store starts empty. A file that is there but cannot be read
// (EIO, EACCES) is not damage: it is left in place and the store saves nothing over it.
// POSIX only, no SDL.
#pragma once

#include <string>

#include "engine/core/file_reading.h"
#include "engine/store/memory_store.h"

namespace engine {

class FileStore : public MemoryStore {
 public:
  /// Loads `path` if it exists. A missing file gives an empty store silently; an unreadable,
  /// damaged or foreign one is renamed to "<path>.damaged" (or "-2", "-3"... when that exists).
  explicit FileStore(std::string path);
  /// The store of `path` from what a reading of it `found` (file_reading.h): for a caller that
  /// read the file itself, and for tests that need a read error the system will not give.
  FileStore(std::string path, const FileReading& found);
  /// A store that reads `path` and never writes, moves or removes anything (a bad file is left
  /// where it is); flush() fails, saying `reason` once ("another PawSprint holds the folder").
  struct ReadOnly {
    std::string reason;
  };
  FileStore(std::string path, ReadOnly readOnly);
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

  /// From now on flush() writes nothing and fails, saying `reason` once ("another PawSprint
  /// holds the save folder"); an earlier reason is kept.
  void saveNothing(std::string reason);
  /// Why flush() writes nothing; empty while it saves.
  const std::string& notSavingReason() const { return notSaving_; }

  /// The settings file this store reads and replaces.
  const std::string& path() const { return path_; }
  /// Where a bad file found at opening was moved; empty when there was none (or moving failed).
  const std::string& setAsidePath() const { return setAsidePath_; }

 private:
  void load(const FileReading& found);
  bool setAside();

  std::string path_;
  std::string setAsidePath_;
  // A bad file that could not be moved aside is still at `path_`: flush must not replace it.
  bool badFileInPlace_ = false;
  bool lastFlushFailed_ = false;
  std::string notSaving_;
  bool toldNotSaving_ = false;
};

}  // namespace engine
