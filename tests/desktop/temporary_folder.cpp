/*
 * Makes a uniquely named folder under the system's temporary directory and removes it with the
 * object.
 */
#include "tests/desktop/temporary_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace desktop_testing {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pawsprint-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so path_ is taken from it afterwards.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a temporary folder; is TMPDIR writable?");
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The error_code overload reports a failed removal here instead of throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace desktop_testing
