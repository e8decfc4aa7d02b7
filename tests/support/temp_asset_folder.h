// A data folder of its own for one test: fixture files written on the spot (small PNG headers are
// enough for picture sizes), made the engine's data directory, removed afterwards; and the list of
// generated assets of one kind. The armature and particle tests share it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "tests/support/png_header.h"
#include "tests/support/temp_folder.h"

namespace test_assets {

/// The asset paths ("data/...") of every file with this extension (".plist") in the engine's data
/// directory, in a stable order.
inline std::vector<std::string> assetsWithExtension(std::string_view extension) {
  const std::filesystem::path root = engine::dataDirectory();
  std::vector<std::string> paths;
  if (std::filesystem::is_directory(root)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() == extension) {
        paths.push_back("data/" + std::filesystem::relative(entry.path(), root).generic_string());
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class TempAssetFolder {
 public:
  /// A fresh folder of its own, named after `name`.
  explicit TempAssetFolder(std::string_view name) : folder_("pawsprint-" + std::string(name)) {}
  TempAssetFolder(const TempAssetFolder&) = delete;
  TempAssetFolder& operator=(const TempAssetFolder&) = delete;

  /// Makes the folder the engine's data directory: call it after the harness's SetUp, which
  /// points the engine at the generated assets.
  void makeDataDirectory() const { engine::setDataDirectory(folder_.path().string()); }

  /// Writes `bytes` at the asset path ("data/pic/a.png" or "pic/a.png") inside the folder.
  void write(std::string_view assetPath, std::string_view bytes) const {
    const std::filesystem::path path = pathOf(assetPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  /// Removes the file at the asset path, if it is there.
  void remove(std::string_view assetPath) const { std::filesystem::remove(pathOf(assetPath)); }

 private:
  std::filesystem::path pathOf(std::string_view assetPath) const {
    if (assetPath.starts_with("data/")) {
      assetPath.remove_prefix(5);
    }
    return folder_.path() / assetPath;
  }

  testing_support::TempFolder folder_;  // removed with its files when the test ends
};

}  // namespace test_assets
