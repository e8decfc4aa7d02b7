/*
 * Maps asset names onto one process-wide directory, "data" until the host sets another, and reads
 * whole files through readRegularFile. An asset read resolves its name first, then applies the
 * asset size cap. Both readers give nothing on failure, but only the asset reader logs.
 */
#include "engine/core/files.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/quoted_text.h"

namespace engine {
namespace {

std::string& directoryStorage() {
  static std::string directory = "data";
  return directory;
}

}  // namespace

void setDataDirectory(std::string directory) {
  // "build/data//" becomes "build/data", while a lone "/" stays whole.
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

std::optional<std::string> readFile(const std::string& path, std::size_t largest) {
  FileReading reading = readRegularFile(path, largest);
  if (!reading.read()) {
    return std::nullopt;
  }
  // A member is not moved implicitly on return; without std::move the whole content would be
  // copied.
  return std::move(reading.bytes);
}

std::optional<std::string> readAssetFile(std::string_view assetPath) {
  const std::string path = resolveAssetPath(assetPath);
  FileReading reading = readRegularFile(path, kLargestAssetFile);
  if (!reading.read()) {
    // A missing asset is the caller's to report (some are optional); anything else is said here.
    if (reading.outcome != FileReading::Outcome::Missing) {
      log(LogLevel::Warning, "files", "the asset " + quotedPath(path) + " " + reading.problem);
    }
    return std::nullopt;
  }
  return std::move(reading.bytes);
}

}  // namespace engine
