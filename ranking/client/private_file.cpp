#include "ranking/client/private_file.h"

#include "engine/store/private_file.h"

namespace ranking {

std::optional<std::string> replacePrivateFile(const std::string& path, const std::string& bytes) {
  // The one writer of the player's files: exclusive temporary file, no link followed, 0600.
  return engine::replaceFile(path, bytes);
}

}  // namespace ranking
