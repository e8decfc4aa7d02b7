/*
 * Gives the store tests folders that refuse changes, captured log lines and whole-file reads and
 * writes. A ReadOnlyFolder drops the write permission first and, for root, adds the immutable
 * attribute; release takes these back in the opposite order. A LogCapture swaps in its own sink
 * and returns the earlier one when destroyed, so nested captures must end in the reverse order of
 * their start.
 */
#include "tests/engine/store/store_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/files.h"

namespace store_test {

namespace {

// Sets or clears the immutable attribute of a folder; false where the file system or the
// process's rights do not allow it.
bool setImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  int flags = 0;
  // The flags are read first and one bit is changed, so the folder's other attributes survive the
  // write.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string path) : path_(std::move(path)) {
  if (::chmod(path_.c_str(), S_IRUSR | S_IXUSR) != 0) {
    return;
  }
  if (::geteuid() == 0) {
    immutable_ = setImmutable(path_, true);
    active_ = immutable_;
  } else {
    active_ = true;
  }
}

void ReadOnlyFolder::release() {
  // The attribute has to go first, because chmod fails on an immutable folder even for root.
  if (immutable_) {
    setImmutable(path_, false);
    immutable_ = false;
  }
  ::chmod(path_.c_str(), S_IRWXU);
  active_ = false;
}

LogCapture::LogCapture()
    : previous_(engine::setLogSink(
          [this](engine::LogLevel, std::string_view tag, std::string_view message) {
            lines_.push_back(std::string(tag) + ": " + std::string(message));
          })) {}

LogCapture::~LogCapture() {
  engine::setLogSink(std::move(previous_));
}

std::string contentOf(const std::string& path) {
  return engine::readFile(path).value_or("<missing>");
}

void writeContent(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

bool exists(const std::string& path) {
  std::error_code error;
  // The link itself is examined, so a dangling symbolic link still counts as existing.
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace store_test
