#include "app/screen_data.h"

#include "core/custom_user_default.h"

namespace pawsprint {

std::vector<std::string_view> dataPartsOf(Screen screen) {
  using namespace data_part;
  switch (screen) {
    case Screen::First:
      return {};  // the page loads the splash's files before the program
    case Screen::Main:
      return {kTitle};
    case Screen::Game: {
      // The run plays the track and sounds the player chose; only the first come with the run.
      const auto* player = CustomUserDefault::getInstance();
      if (player != nullptr && (player->mSelectedBgm != 0 || player->mSelectedSound != 0)) {
        return {kTitle, kRun, kMusic};
      }
      return {kTitle, kRun};
    }
    case Screen::Tutorial:
      return {kTitle, kRun, kTutorial};
    case Screen::Shop:
      return {kTitle, kShop, kMusic};  // the shop plays the tracks it sells
    case Screen::Option:
      return {kTitle, kOption};
    case Screen::Story:
    case Screen::Story2:
      return {kTitle, kStory, kRun};  // the pages play the run's sounds
  }
  return {kTitle};
}

}  // namespace pawsprint
