// A file the program writes on request (an input record, a screenshot): written under a temporary
// name beside the asked one and renamed to it only once every byte is written and the file closed,
// so a full disk, a file-size limit or a crash never leaves a partial file under the asked name
// (after a crash the temporary file holds what was written). A name that stands for something other
// than a regular file (a pipe, /dev/stdout, a device) is written straight, as any writer would:
// a pipe blocks until it is read, /dev/full fails. Every write and the close are checked. POSIX
// only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/file_descriptor.h"

namespace engine {

class OutputFile {
 public:
  /// Opens `path` for writing; problem() says why when that failed.
  explicit OutputFile(std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// An unfinished file goes with its temporary name: the asked name is left as it was.
  ~OutputFile();

  /// Appends `bytes`; false (problem() says why) when this or an earlier write failed.
  bool write(std::string_view bytes);
  /// Closes the file and gives it its name; false (problem() says why) when anything failed.
  /// Later calls give the same answer.
  bool finish();

  bool ok() const { return problem_.empty(); }
  /// "cannot write 'shot.png' (No space left on device)"; empty while all went well.
  const std::string& problem() const { return problem_; }
  const std::string& path() const { return path_; }

 private:
  void fail(std::string_view what, int error);

  std::string path_;
  std::string temporary_;  // empty when the path is written straight
  FileDescriptor file_{-1};
  std::string problem_;
  bool finished_ = false;
};

}  // namespace engine
