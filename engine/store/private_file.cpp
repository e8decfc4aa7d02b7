#include "engine/store/private_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/file_descriptor.h"
#include "engine/core/quoted_text.h"

namespace engine {
namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kFolderMode = S_IRWXU;

std::string errorText(int error) {
  return std::strerror(error);
}

// Past a file-size limit the kernel sends SIGXFSZ, whose default action ends the process with
// every unsaved change; ignored, the write fails with EFBIG and the data stays in memory.
void ignoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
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
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A temporary file left by an interrupted write (or anything planted under its name): unlink
// removes the name itself, a link included, and never touches what a link points to.
std::optional<std::string> removeStale(const std::string& temporary) {
  struct stat info {};
  if (::lstat(temporary.c_str(), &info) != 0) {
    return errno == ENOENT ? std::nullopt : std::optional(errorText(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    return "a folder stands in its way";
  }
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    return errorText(errno);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes) {
  ignoreFileSizeSignal();
  const std::string temporary = path + ".tmp";
  const auto cannot = [&](std::string_view what, const std::string& why) {
    return std::string(what) + " " + quotedPath(temporary) + " (" + why + ")";
  };
  if (const auto problem = removeStale(temporary)) {
    return cannot("cannot remove the stale", *problem);
  }
  {
    // O_EXCL: if anything appeared under the name since, this fails rather than writing into it.
    FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!file.valid()) {
      const int error = errno;
      return cannot("cannot create", errorText(error));
    }
    // The mode given to open is narrowed by the umask; the file must be 0600 whatever it is.
    if (::fchmod(file.get(), kFileMode) != 0 || !writeAll(file.get(), bytes) ||
        ::fsync(file.get()) != 0 || !file.close()) {
      const int error = errno;
      ::unlink(temporary.c_str());
      return cannot("cannot write", errorText(error));
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return "cannot rename " + quotedPath(temporary) + " over it (" + errorText(error) + ")";
  }
  // The rename itself lives in the folder: until the folder is synced a power cut may undo it.
  const std::string folder = folderOf(path);
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid() || ::fsync(directory.get()) != 0) {
    const int error = errno;
    return "the file is replaced but its folder " + quotedPath(folder) + " cannot be synced (" +
           errorText(error) + ")";
  }
  return std::nullopt;
}

std::optional<std::string> setFileAside(const std::string& path) {
  // More damaged files than this means something else is wrong; keeping the file is safe.
  constexpr int kAttempts = 100;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    std::string aside = path + ".damaged";
    if (attempt > 1) {
      aside += "-" + std::to_string(attempt);
    }
    // rename() would replace an earlier set-aside file: skip names that are taken.
    struct stat info {};
    if (::lstat(aside.c_str(), &info) == 0 || errno != ENOENT) {
      continue;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      return std::nullopt;
    }
    return aside;
  }
  errno = EEXIST;
  return std::nullopt;
}

std::optional<std::string> makePrivateFolders(const std::string& folder) {
  if (folder.empty()) {
    return "no folder named";
  }
  // Each prefix ending before a '/', then the whole path: parents first.
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string prefix = folder.substr(0, at);
    if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), kFolderMode) != 0 &&
        errno != EEXIST) {
      const int error = errno;
      return "cannot create " + quotedPath(prefix) + " (" + errorText(error) + ")";
    }
    if (at == std::string::npos) {
      break;
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    const int error = errno;
    return "cannot look at " + quotedPath(folder) + " (" + errorText(error) + ")";
  }
  if (!S_ISDIR(info.st_mode)) {
    return quotedPath(folder) + " is not a folder";
  }
  return std::nullopt;
}

}  // namespace engine
