// The trophies' pictures under data/pic/picUITrophy/ (English ones in its en/ folder): a name
// plate and an explanation per trophy, numbered id + 1 with two digits, and one plate for a
// trophy not yet earned.
#pragma once

#include <string>

namespace pawsprint {

enum class TrophyPicture {
  NamePlate,        // expTrophyMiniNN.png: award popup, title of an earned row
  LockedNamePlate,  // expTrophyMiniUnlock.png: title of a row not yet earned (any id)
  Explanation,      // expTrophyNN.png: what to do for it
};

/// Path of `picture` of trophy `id` (0-46) in the folder of `japanese` or English:
/// NamePlate of 46 in English is "data/pic/picUITrophy/en/expTrophyMini47.png".
std::string trophyPicturePath(TrophyPicture picture, int id, bool japanese);

/// The same in the language the game runs in.
std::string trophyPicturePath(TrophyPicture picture, int id);

}  // namespace pawsprint
