// A tour of every state of the title screen in both languages, with everything owned: strict mode
// fails it on any file or widget that the code asks for and the generated assets lack.
#include <gtest/gtest.h>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "menu/scene_main.h"
#include "tests/menu/title_fixture.h"

namespace {

using menu_testing::kPopupSeconds;
using menu_testing::kSlideSeconds;
using pawsprint::SCENEMain;

// The bool parameter chooses the language. Both helpers tap, let `wait` seconds pass and then run
// one more frame, so a wait of 0 still gives the screen a frame to react before the next press.
class TitleTour : public menu_testing::TitleTest, public testing::WithParamInterface<bool> {
 protected:
  void press(const engine::Node& root, std::string_view name, double wait) {
    tapWidget(root, name);
    advance(wait);
    frames(1);
  }
  void pressPopup(int tag, std::string_view name, double wait) {
    tapPopupButton(tag, name);
    advance(wait);
    frames(1);
  }
};

TEST_P(TitleTour, EveryStateFindsItsFilesAndWidgets) {
  pawsprint::Common::getInstance()->mLanguageJp = GetParam();
  auto& player = *pawsprint::CustomUserDefault::getInstance();
  // Nine rounds cover character ids 0 to 8, while the remainders repeat the smaller sets: id 7
  // buys character 7, ride 1, music 1 and sound 1.
  for (int id = 0; id < 9; ++id) {
    player.setBuyChara(true, id);
    player.setBuyRide(true, id % 6);
    player.setBuyBgm(true, id % 6);
    player.setBuySound(true, id % 3);
  }
  player.setReviewBonus(false);

  openTitle(true);
  // 0.3 + 1.2 + 0.2 = 1.7 s in all, after which the login popup must be ready for its button.
  advance(menu_testing::kCurtainSeconds + 1.2 + kPopupSeconds);  // animation, login popup
  const engine::Node& menu = *backgroundChild(SCENEMain::kTagModeSelect);
  pressPopup(SCENEMain::kTagPopupFishBonus, "btnPopupOk", kPopupSeconds);

  press(menu, "btnTwitter", kPopupSeconds);
  // The answer leads to another popup under the same tag, this time with btnPopupOk, so the wait
  // is two popup times, 0.4 s.
  pressPopup(SCENEMain::kTagPopupTwitter, "btnPopupYes", 2 * kPopupSeconds);
  pressPopup(SCENEMain::kTagPopupTwitter, "btnPopupOk", 2 * kPopupSeconds);
  pressPopup(SCENEMain::kTagPopupFishBonus, "btnPopupOk", kPopupSeconds);
  press(menu, "btnFacebook", kPopupSeconds);
  pressPopup(SCENEMain::kTagPopupFacebook, "btnPopupNo", kPopupSeconds);
  press(menu, "btnTrophy", 0);
  press(*backgroundChild(SCENEMain::kTagTrophyList), "btnBack", 0);
  press(menu, "btnRanking", 0);

  press(menu, "btnGameStart", kSlideSeconds);
  // Nine presses per arrow equal the size of the largest owned set, the characters.
  for (const char* arrow : {"btnCharaLeft", "btnCharaRight", "btnRideLeft", "btnRideRight",
                            "btnBgmLeft", "btnBgmRight", "btnSoundLeft", "btnSoundRight"}) {
    for (int step = 0; step < 9; ++step) {
      press(*title->layoutEquip, arrow, 0);
    }
  }
  press(*title->layoutEquip, "btnGameModeOn", 2 * kSlideSeconds);
  // Each answer goes to a popup opened afresh by btnSecret, so the second yes meets the state that
  // the first one left.
  for (const char* answer : {"btnPopupYes", "btnPopupYes", "btnPopupNo"}) {
    press(*title->layoutDifficult, "btnSecret", kPopupSeconds);
    pressPopup(SCENEMain::kTagPopupSecret, answer, kPopupSeconds);
  }
  press(*title->layoutDifficult, "btnBack", 2 * kSlideSeconds);
  EXPECT_TRUE(title->layoutEquip->isVisible());

  // A later visit that a run asked to bring the review request to.
  pawsprint::Common::getInstance()->mReviewPopupPending = true;
  // This replaces the title, so `menu`, which refers into the first one, must not be used from
  // here on.
  openTitleAndSettle();
  advance(kPopupSeconds);
  pressPopup(SCENEMain::kTagPopupReview, "btnPopupYes", 0);
  pressPopup(SCENEMain::kTagPopupReview, "btnPopupOk", kPopupSeconds);
  EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupReview), nullptr);
  openDifficultyPanel();
  press(*title->layoutDifficult, "btnEasy", 0.6);
  EXPECT_EQ(screensOpened[pawsprint::Screen::Game], 1);
}

// testing::Bool() gives false and true, so the tour runs once as English and once as Japanese.
INSTANTIATE_TEST_SUITE_P(Languages, TitleTour, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Japanese" : "English");
                         });

}  // namespace
