/*
 * Opens either a temporary file beside the asked path or, for a special file, the path itself;
 * temporary_ tells the two apart from then on. Writes go to the one descriptor, and finish()
 * closes it before any rename. The first failure stays in problem_, which stops later writes and
 * the rename.
 */
#include "engine/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/quoted_text.h"

namespace engine {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat info {};
  // A failed stat, as for a new file, counts as not special and takes the temporary route.
  const bool special = ::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
  if (special) {
    if (S_ISDIR(info.st_mode)) {
      problem_ = "cannot write " + quotedPath(path_) + " (it is a folder)";
      return;
    }
    file_ = FileDescriptor(::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!file_.valid()) {
      fail("cannot open", errno);
    }
    return;
  }
  // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> name(path_.begin(), path_.end());
  for (const char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  file_ = FileDescriptor(::mkostemp(name.data(), O_CLOEXEC));
  if (!file_.valid()) {
    fail("cannot create a file beside", errno);
    return;
  }
  temporary_ = name.data();
  // mkstemp makes 0600; an output is as readable as any file the user makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(file_.get(), 0666 & ~mask);
}

OutputFile::~OutputFile() {
  if (!temporary_.empty() && !finished_) {
    ::unlink(temporary_.c_str());
  }
}

void OutputFile::fail(std::string_view what, int error) {
  if (problem_.empty()) {
    problem_ = std::string(what) + " " + quotedPath(path_) + " (" + std::strerror(error) + ")";
  }
}

bool OutputFile::write(std::string_view bytes) {
  while (ok() && !finished_ && !bytes.empty()) {
    const ssize_t count = ::write(file_.get(), bytes.data(), bytes.size());
    if (count < 0) {
      // An interrupted write is retried; any other error sets problem_, so the loop condition ends
      // the loop. After a short write, say 4 of 10 bytes, the remaining 6 go next.
      if (errno != EINTR) fail("cannot write", errno);
      continue;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return ok() && !finished_;
}

bool OutputFile::finish() {
  if (finished_) {
    return ok();
  }
  // Set first, so that the destructor leaves the clean-up to this call and later writes are turned
  // down.
  finished_ = true;
  if (file_.valid() && !file_.close()) {
    fail("cannot write", errno);  // the close reports what a delayed write could not do
  }
  if (temporary_.empty()) {
    return ok();
  }
  if (ok() && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    fail("cannot name the file", errno);
  }
  if (!ok()) {
    ::unlink(temporary_.c_str());
  }
  return ok();
}

}  // namespace engine
