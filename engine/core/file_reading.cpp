/*
 * Reads a whole regular file into memory under a size cap and turns failed system calls into
 * outcomes with a text. Both public functions share one open-and-check step: one returns just its
 * problem, the other reads on through the same descriptor, so the file that was checked is the one
 * read.
 */
#include "engine/core/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/file_descriptor.h"

namespace engine {
namespace {

FileReading outcome(FileReading::Outcome kind, std::string problem) {
  return {kind, {}, std::move(problem)};
}

// Call this right after the failing system call, because errno is read here and a later call could
// change it.
FileReading failed(const char* step) {
  return outcome(FileReading::Outcome::Failed,
                 std::string(step) + " (" + std::strerror(errno) + ")");
}

std::string tooLarge(std::size_t largest) {
  return "is larger than " + std::to_string(largest) + " bytes";
}

// Opens `path` for reading and checks its kind and size; `problem` is set when it must not be read.
FileDescriptor openRegularFile(const std::string& path, std::size_t largest,
                               std::optional<FileReading>& problem, std::size_t& size) {
  // O_NONBLOCK: opening a pipe with no writer returns at once; fstat then refuses it.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) {
    // ENOTDIR means that something used as a directory in the path is not one, so no file can
    // exist there either.
    problem = errno == ENOENT || errno == ENOTDIR ? outcome(FileReading::Outcome::Missing, {})
                                                  : failed("cannot be opened");
    return file;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    problem = failed("cannot be looked at");
  } else if (!S_ISREG(info.st_mode)) {
    problem = outcome(FileReading::Outcome::Refused, "is not a regular file");
  } else if (static_cast<std::uint64_t>(info.st_size) > largest) {
    problem = outcome(FileReading::Outcome::Refused, tooLarge(largest));
  }
  // After a failed fstat this is 0 from the zeroed struct; callers look at `problem` before using
  // it.
  size = static_cast<std::size_t>(info.st_size);
  return file;
}

}  // namespace

std::optional<FileReading> regularFileProblem(const std::string& path, std::size_t largest) {
  std::optional<FileReading> problem;
  std::size_t size = 0;
  // The returned descriptor is a temporary, so the file is closed again at the end of this
  // statement.
  openRegularFile(path, largest, problem, size);
  return problem;
}

FileReading readRegularFile(const std::string& path, std::size_t largest) {
  std::optional<FileReading> problem;
  std::size_t size = 0;
  const FileDescriptor file = openRegularFile(path, largest, problem, size);
  if (problem) {
    return std::move(*problem);
  }
  std::string bytes;
  // The size only saves reallocations; the loop reads until end of file, whatever fstat said.
  bytes.reserve(size);
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) {
      return {FileReading::Outcome::Read, std::move(bytes), {}};
    }
    if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        continue;
      }
      return failed("cannot be read");
    }
    // The file may grow while it is read: never take more than the cap.
    if (bytes.size() + static_cast<std::size_t>(count) > largest) {
      // With a cap of 10 and 8 bytes held, 2 more are accepted but 3 are refused, and the bytes
      // read so far are dropped.
      return outcome(FileReading::Outcome::Refused, tooLarge(largest));
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace engine
