// A private folder under the system's temporary folder for files that live only as long as one
// object: the desktop showcase's pictures, the tests' saves and data trees.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class TemporaryFolder {
 public:
  /// Makes a fresh folder "<temp>/<prefix>-XXXXXX", unique per process and call, so parallel
  /// users never share one. When it cannot be made, path() is empty and a log line says why.
  explicit TemporaryFolder(std::string_view prefix = "pawsprint");
  /// Removes the folder with everything in it.
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  /// The folder; empty when it could not be made.
  const std::filesystem::path& path() const { return path_; }
  /// The path of `name` inside the folder.
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
