#include "engine/core/files.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::string& directoryStorage() {
  static std::string directory = "data";
  return directory;
}

}  // namespace

void setDataDirectory(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') {
    directory.pop_back();
  }
  directoryStorage() = std::move(directory);
}

const std::string& dataDirectory() {
  return directoryStorage();
}

std::string resolveAssetPath(std::string_view assetPath) {
  constexpr std::string_view prefix = "data/";
  if (assetPath.starts_with(prefix)) {
    assetPath.remove_prefix(prefix.size());
  }
  std::string path = dataDirectory();
  path += '/';
  path += assetPath;
  return path;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  try {
    std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
      return std::nullopt;
    }
    return content;
  } catch (const std::ios_base::failure&) {
    return std::nullopt;  // libstdc++ throws on a read error, e.g. when the path names a folder
  }
}

std::optional<std::string> readAssetFile(std::string_view assetPath) {
  return readFile(resolveAssetPath(assetPath));
}

}  // namespace engine
