#include "desktop/save_folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace desktop {
namespace {

// The holder's note in the lock file: "process N", or empty when it says nothing readable.
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < count && text[i] >= '0' && text[i] <= '9' && pid.size() < 9; ++i) {
    pid += text[i];
  }
  // A note left by an earlier holder that has gone names the wrong process: say nothing then.
  if (pid.empty() || (::kill(std::stoi(pid), 0) != 0 && errno == ESRCH)) {
    return {};
  }
  return "process " + pid;
}

}  // namespace

SaveFolderLock::SaveFolderLock(const std::string& folder, std::chrono::milliseconds patience) {
  const std::string path = folder + "/" + kSaveLockName;
  // O_NONBLOCK and O_NOFOLLOW: nothing planted under the name can make this wait or write
  // elsewhere.
  file_ = engine::FileDescriptor(
      ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
  struct stat info {};
  if (!file_.valid() || ::fstat(file_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    detail_ = file_.valid() ? std::string("it is not a regular file") : std::strerror(errno);
    file_ = engine::FileDescriptor(-1);
    return;
  }
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (::flock(file_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) {
      continue;
    }
    if (errno != EWOULDBLOCK) {
      detail_ = std::strerror(errno);
      return;
    }
    if (std::chrono::steady_clock::now() >= giveUp) {
      state_ = State::HeldElsewhere;
      detail_ = holderOf(file_.get());
      return;
    }
    waited_ = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  state_ = State::Held;
  // Who holds it, for the message of a second process; the lock works without it.
  const std::string note = std::to_string(::getpid()) + "\n";
  if (::ftruncate(file_.get(), 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(file_.get(), note.data(), note.size(), 0);
  }
}

}  // namespace desktop
