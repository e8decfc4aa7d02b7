// One PawSprint at a time writes to a save folder: two processes saving into one folder would each
// replace the other's files with their own older picture of the progress. The lock is an advisory
// flock() on "save.lock" in the folder, held for as long as the program runs; the kernel lets it
// go when the process ends, however it ends. A second process waits a little for it (the first
// may be closing), then plays read-only: it reads the folder and writes, moves or deletes nothing
// in it.
#pragma once

#include <chrono>
#include <string>

#include "engine/core/file_descriptor.h"

namespace desktop {

class SaveFolderLock {
 public:
  enum class State {
    Held,           // this process may write to the folder
    HeldElsewhere,  // another process holds it: play read-only
    Unavailable,    // no lock can be had here (a read-only folder, a file system without locks)
  };

  /// Takes the lock of `folder`, waiting up to `patience` while another process holds it.
  SaveFolderLock(const std::string& folder, std::chrono::milliseconds patience);

  State state() const { return state_; }
  /// Who holds it when another process does ("process 4242"), as its lock file says; or why no
  /// lock could be had.
  const std::string& detail() const { return detail_; }
  /// True when the lock was taken only after waiting for another process to let it go.
  bool waited() const { return waited_; }

 private:
  engine::FileDescriptor file_{-1};
  State state_ = State::Unavailable;
  std::string detail_;
  bool waited_ = false;
};

/// The file whose lock stands for the folder's.
inline constexpr const char* kSaveLockName = "save.lock";

}  // namespace desktop
