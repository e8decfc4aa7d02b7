// Where the game's files come from. The game names every asset by its path under "data/"
// ("data/pic/picCommon/Frame.png"); the host says which folder holds that tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The folder that stands for "data/" in asset paths (the generated tree in the build folder).
void setDataDirectory(std::string directory);
const std::string& dataDirectory();

/// The file-system path of an asset path: "data/pic/a.png" becomes "<data directory>/pic/a.png".
/// Paths without the "data/" prefix are taken relative to the data directory as well.
std::string resolveAssetPath(std::string_view assetPath);

/// The whole content of an asset, or nothing when it cannot be read.
std::optional<std::string> readAssetFile(std::string_view assetPath);

/// The whole content of a file-system path, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace engine
