/*
 * Builds the path by extending the language folder's common prefix; the locked plate returns
 * before the number is added, so `id` plays no part in it.
 */
#include "trophy/trophy_pictures.h"

#include "core/common.h"

namespace pawsprint {

std::string trophyPicturePath(TrophyPicture picture, int id, bool japanese) {
  std::string path =
      japanese ? "data/pic/picUITrophy/expTrophy" : "data/pic/picUITrophy/en/expTrophy";
  if (picture == TrophyPicture::LockedNamePlate) {
    return path + "MiniUnlock.png";
  }
  if (picture == TrophyPicture::NamePlate) {
    path += "Mini";
  }
  const int number = id + 1;
  // Id 8 gives "09", id 9 gives "10".
  if (number <= 9) {
    path += '0';
  }
  return path + std::to_string(number) + ".png";
}

std::string trophyPicturePath(TrophyPicture picture, int id) {
  return trophyPicturePath(picture, id, Common::getInstance()->mLanguageJp);
}

}  // namespace pawsprint
