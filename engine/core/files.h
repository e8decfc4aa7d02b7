// Where the game's files come from. The game names every asset by its path under "data/"
// ("data/pic/picCommon/Frame.png"); the host says which folder holds that tree.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/file_reading.h"

namespace engine {

/// The folder that stands for "data/" in asset paths (the generated tree in the build folder).
void setDataDirectory(std::string directory);
const std::string& dataDirectory();

/// The file-system path of an asset path: "data/pic/a.png" becomes "<data directory>/pic/a.png".
/// Paths without the "data/" prefix are taken relative to the data directory as well.
std::string resolveAssetPath(std::string_view assetPath);

/// The whole content of an asset, or nothing when it cannot be read. Only a regular file of at
/// most kLargestAssetFile bytes is read (see file_reading.h); one that is there but refused or
/// unreadable is logged.
std::optional<std::string> readAssetFile(std::string_view assetPath);

/// The whole content of the regular file at a file-system path, or nothing when it is missing,
/// cannot be read, is not a regular file or holds more than `largest` bytes.
std::optional<std::string> readFile(const std::string& path,
                                    std::size_t largest = kLargestAssetFile);

}  // namespace engine
