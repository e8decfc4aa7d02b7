#include "engine/store/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/settings_file.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "store";
// Set-aside names tried before giving up; more damaged saves than this means something else is
// wrong, and keeping the file in place is the safe answer.
constexpr int kSetAsideAttempts = 100;

// Closes its descriptor when it goes; close() errors matter only where the caller checks them.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes now and reports whether the close succeeded (it can reveal a failed write).
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

std::string inQuotes(std::string_view path) {
  return "'" + std::string(path) + "'";
}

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

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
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
  const std::string what = "settings file " + inQuotes(path_) + " is unusable: " + problem;
  if (setAside()) {
    log(LogLevel::Warning, kTag,
        what + "; moved it to " + inQuotes(setAsidePath_) + " and started with empty settings");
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
  const auto fail = [this](std::string_view step) {
    log(LogLevel::Error, kTag,
        "cannot save settings to " + inQuotes(path_) + ": " + std::string(step) +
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

  const std::string temporary = path_ + ".tmp";
  {
    // 0600: the player's data is nobody else's business.
    FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file.valid()) {
      return fail("cannot create " + inQuotes(temporary) + " (" + errorText() + ")");
    }
    if (!writeAll(file.get(), *bytes) || ::fsync(file.get()) != 0 || !file.close()) {
      const std::string error = errorText();
      ::unlink(temporary.c_str());
      return fail("cannot write " + inQuotes(temporary) + " (" + error + ")");
    }
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    const std::string error = errorText();
    ::unlink(temporary.c_str());
    return fail("cannot rename " + inQuotes(temporary) + " over it (" + error + ")");
  }
  // The rename itself lives in the folder: until the folder is synced a power cut may undo it.
  const std::string folder = folderOf(path_);
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid() || ::fsync(directory.get()) != 0) {
    return fail("the file is replaced but its folder " + inQuotes(folder) + " cannot be synced (" +
                errorText() + ")");
  }
  return true;
}

}  // namespace engine
