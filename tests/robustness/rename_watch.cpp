#include "tests/robustness/rename_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace robustness {

// The kernel merges an event into the one queued before it when the two look alike, cookie or
// not, so renames onto one name in a row would arrive as one. Each save renames its temporary
// file away first: watching that too puts an event of another kind between any two.
RenameWatch::RenameWatch(const std::string& folder)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RenameWatch::~RenameWatch() {
  if (fd_ >= 0) ::close(fd_);
}

int RenameWatch::renamesOnto(const std::string& name) {
  int count = 0;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(fd_, buffer, sizeof buffer);
    if (length <= 0) return count;  // nothing more queued
    for (ssize_t at = 0; at < length;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      if (event.mask & IN_Q_OVERFLOW) return -1;
      const char* eventName = buffer + at + sizeof(inotify_event);
      if ((event.mask & IN_MOVED_TO) && event.len > 0 && name == eventName) ++count;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
}

}  // namespace robustness
