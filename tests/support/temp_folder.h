// The tests' temporary folder: the engine's, which a test cannot go on without.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/temporary_folder.h"

namespace testing_support {

class TempFolder : public engine::TemporaryFolder {
 public:
  explicit TempFolder(std::string_view prefix = "pawsprint-test") : TemporaryFolder(prefix) {
    if (path().empty()) {
      throw std::runtime_error("cannot make a temporary folder " + std::string(prefix) +
                               "-XXXXXX (see the log line above)");
    }
  }
};

}  // namespace testing_support
