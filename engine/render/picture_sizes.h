// The design sizes of a reduced picture set. A data folder whose pictures are drawn at a fraction
// of their size (the web build's half-resolution set) carries picture-sizes.tsv: one line
// "pic/PATH<TAB>WIDTH<TAB>HEIGHT" per picture, the size the full picture has. The game measures in
// those design units whatever the files hold; the renderer stretches the smaller texture over them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {

/// The table's file under the data folder.
inline constexpr std::string_view kPictureSizesFile = "data/picture-sizes.tsv";

using PictureSizes = std::map<std::string, Size, std::less<>>;

/// The sizes in `text`, keyed by the path under the data folder ("pic/picCommon/Frame.png"). A
/// line that is not a path and two positive whole numbers is logged and left out.
PictureSizes readPictureSizes(std::string_view text);

}  // namespace engine
