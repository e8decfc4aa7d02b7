/*
 * Makes a uniquely named folder in the constructor and deletes it with its contents in the
 * destructor; path_ stays empty when creation failed, and the destructor then removes nothing.
 */
#include "engine/core/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) {
    log(LogLevel::Error, "files", "no temporary folder: " + error.message() + "; set TMPDIR");
    return;
  }
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so pattern holds the real name only once it succeeds.
  if (::mkdtemp(pattern.data()) == nullptr) {
    log(LogLevel::Error, "files",
        "cannot make a folder " + pattern + ": " + std::strerror(errno) + "; check TMPDIR");
    return;
  }
  path_ = std::move(pattern);
}

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

}  // namespace engine
