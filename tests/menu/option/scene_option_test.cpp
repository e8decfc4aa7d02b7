// The options screen through a player's touches: construction from the stored values, live
// volumes, the checkboxes and the quality exclusivity, the flick popup's steps and range, the test
// cat's flicks and taps, the defaults, the outside pages and what Back stores.
#include <gtest/gtest.h>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "engine/armature/armature_data_store.h"
#include "engine/audio/audio_engine.h"
#include "menu/option/scene_option.h"
#include "tests/menu/shop/menu_screen_fixture.h"

namespace {

using menu_screen_testing::kLeaveSeconds;
using pawsprint::CustomUserDefault;
using pawsprint::SCENEOption;

// Drives the options screen by simulated touches and compares what the widgets show, what player()
// holds in memory and what the store keeps. A test usually sets player()'s fields, calls
// openOptions() so that the widgets are built from them, touches the screen and checks the result.
// Edits stay in the screen until Back is pressed and kLeaveSeconds have run. Resetting
// CustomUserDefault after that makes player() load afresh, so the last checks see what was really
// saved. Once the screen has been left, the tests look at player(), audio and titlesOpened, no
// longer at options.
constexpr const char* kJumpSound = "data/sound/Game/SeJump01.wav";
constexpr const char* kTestCatFile = "data/pic/Charactor/white/ANIMCharaNoRide.ExportJson";

class OptionTest : public menu_screen_testing::MenuScreenTest {
 protected:
  CustomUserDefault& player() { return *CustomUserDefault::getInstance(); }

  // Opens a new screen and points options at it. Loops call this once per case, so a reference
  // into the earlier screen must not be kept. Set player()'s fields first: changing them later
  // does not reach widgets that are already built.
  SCENEOption& openOptions() {
    options = dynamic_cast<SCENEOption*>(&openScreen(SCENEOption::createScene()));
    return *options;
  }
  engine::Node& optionLayout() { return *options->getChildByTag(SCENEOption::kTagOptionLayout); }
  void press(std::string_view name) { tapWidget(optionLayout(), name); }
  // Looks for the widget under the flick popup, where press() looks under the option layout; a
  // name has to go to the helper that searches its own part of the screen.
  void pressInPopup(std::string_view name) { tapWidget(*options->popupFlick, name); }
  void openFlickPopup() { press("btnTestFlick"); }
  // The four lengths are indexed clockwise: 0 is up, 1 right, 2 down and 3 left, the same order as
  // flickLength and mOptionFlickLength.
  std::string lengthShown(std::size_t i) const { return options->dlabFlick[i]->getString(); }
  std::string catAction() const { return options->testChara->getCurrentAnimationName(); }
  /// A point of the test area, some way from its edges.
  engine::Vec2 testPoint() { return middleOf(*options->popupFlick, "imgFlickArea"); }

  SCENEOption* options = nullptr;
};

TEST_F(OptionTest, WidgetsTakeTheStoredValues) {
  struct Case {
    bool tapJump, chara, tenkou;
    int quality;
    int shownQuality;
  };
  // The last two cases hold qualities that have no box: both 7 and -1 show the third box, index 2,
  // so exactly one box is selected whatever was stored.
  for (const Case& c :
       {Case{false, true, false, 0, 0}, Case{true, false, true, 1, 1}, Case{true, true, true, 2, 2},
        Case{false, false, false, 7, 2}, Case{true, true, false, -1, 2}}) {
    SCOPED_TRACE(c.quality);
    player().mOptionFlagTapJump = c.tapJump;
    player().mOptionFlagCharaEffect = c.chara;
    player().mOptionFlagTenkouEffect = c.tenkou;
    player().mOptionBgQuality = c.quality;
    player().mOptionBgmVol = 30;
    player().mOptionSoundVol = 85;
    player().mOptionFlickLength = {50, 60, 70, 80};
    openOptions();
    EXPECT_EQ(options->getName(), "SCENEOption");
    EXPECT_EQ(options->cboxShake->isSelected(), c.tapJump);
    EXPECT_EQ(options->cboxChara->isSelected(), c.chara);
    EXPECT_EQ(options->cboxTenkou->isSelected(), c.tenkou);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(options->cboxBg[static_cast<std::size_t>(i)]->isSelected(), i == c.shownQuality);
    }
    EXPECT_EQ(options->sliBgm->getPercent(), 30);
    EXPECT_EQ(options->sliSound->getPercent(), 85);
    EXPECT_EQ(options->flickLength, (std::array<int, 4>{50, 60, 70, 80}));
    EXPECT_EQ(lengthShown(0), "50");
    EXPECT_EQ(lengthShown(3), "80");
    EXPECT_FALSE(options->popupFlick->isVisible());
    EXPECT_FALSE(options->testChara->isPlaying()) << "the test cat stands still";
    EXPECT_EQ(options->testChara->getPosition(), SCENEOption::kTestCharaPosition);
  }
  // Preloaded while the screen is open; the test of Back checks that leaving releases it again.
  EXPECT_TRUE(audio.isPreloaded("data/sound/Game/SeFish01.wav"));
}

TEST_F(OptionTest, StoredLengthsOutsideTheRangeAreBroughtIntoIt) {
  // Each value is brought to the nearest end of 10 to 700: 0 and -3 become 10, 5000 becomes 700,
  // and 700 is kept because the upper end belongs to the range.
  player().mOptionFlickLength = {0, 5000, -3, 700};
  openOptions();
  EXPECT_EQ(options->flickLength, (std::array<int, 4>{10, 700, 10, 700}));
  EXPECT_EQ(lengthShown(1), "700");
  press("btnBack");
  advance(kLeaveSeconds);
  // Without this reset player() would still answer from memory, and the check below could not tell
  // whether the corrected lengths had reached the store.
  CustomUserDefault::resetInstanceForTesting();
  EXPECT_EQ(player().mOptionFlickLength, (std::array<int, 4>{10, 700, 10, 700}));
}

TEST_F(OptionTest, SlidersSetTheVolumesWhileTheyMove) {
  openOptions();
  // Forgets the calls made while the screen opened, so that the count below covers the sliding
  // alone.
  audio.clearCalls();
  for (const auto& [name, music] : {std::pair{"sliBgm", true}, std::pair{"sliSound", false}}) {
    const engine::Rect bar = widget(optionLayout(), name).getWorldBoundingBox();
    const float y = bar.midY();
    // Putting the finger down already sets the volume, before any movement: a quarter of the way
    // along the bar gives 0.25.
    touchDown({bar.origin.x + bar.size.width * 0.25f, y});
    EXPECT_FLOAT_EQ(music ? audio.musicVolume() : audio.effectVolume(), 0.25f);
    touchMove({bar.origin.x + bar.size.width * 0.6f, y});
    EXPECT_FLOAT_EQ(music ? audio.musicVolume() : audio.effectVolume(), 0.6f);
    touchUp({bar.origin.x + bar.size.width * 0.6f, y});
  }
  EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 0) << "no sound while sliding";
  // The music slider was left at 60 percent, yet the player's value is still the 70 a new player
  // starts with.
  EXPECT_EQ(player().mOptionBgmVol, 70) << "stored only when leaving";
}

TEST_F(OptionTest, QualityBoxesAreExclusiveAndTheOthersToggle) {
  openOptions();
  audio.clearCalls();
  press("cboxBg02");
  EXPECT_FALSE(options->cboxBg[0]->isSelected());
  EXPECT_TRUE(options->cboxBg[1]->isSelected());
  EXPECT_FALSE(options->cboxBg[2]->isSelected());
  // A second press on a quality box must not clear it, unlike the other checkboxes, or no quality
  // would be chosen.
  press("cboxBg02");
  EXPECT_TRUE(options->cboxBg[1]->isSelected()) << "the selected box stays selected";
  press("cboxBg01");
  EXPECT_TRUE(options->cboxBg[0]->isSelected());
  EXPECT_FALSE(options->cboxBg[1]->isSelected());
  press("cboxShake");
  EXPECT_FALSE(options->cboxShake->isSelected());
  press("cboxShake");
  EXPECT_TRUE(options->cboxShake->isSelected());
  press("cboxTenkou");
  EXPECT_FALSE(options->cboxTenkou->isSelected());
  // One sound for each of the six presses, including the one on the box that was already selected.
  EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 6);
}

TEST_F(OptionTest, FlickLengthsStepWithinTenToSevenHundred) {
  // A coarse step is 20, and these lengths lie so near the ends that one step would overshoot: 695
  // + 20 stops at 700 and 15 - 20 stops at 10. The 100 has room and goes to 80.
  player().mOptionFlickLength = {695, 15, 100, 12};
  openOptions();
  openFlickPopup();
  EXPECT_TRUE(options->popupFlick->isVisible());
  pressInPopup("btnFlickUpUp");
  EXPECT_EQ(options->flickLength[0], 700);
  EXPECT_EQ(lengthShown(0), "700");
  pressInPopup("btnFlickUpUp");
  EXPECT_EQ(options->flickLength[0], 700);
  pressInPopup("btnFlickRightDown");
  EXPECT_EQ(options->flickLength[1], 10);
  EXPECT_EQ(lengthShown(1), "10");
  pressInPopup("btnFlickDownDown");
  EXPECT_EQ(options->flickLength[2], 80);

  // Fine steps are 5: 80 becomes 85, 12 - 5 stops at 10, and 10 then becomes 15. The two detail
  // buttons take turns being visible, so the way back to coarse steps is the other button.
  pressInPopup("btnPopupDetail");  // fine steps
  EXPECT_TRUE(options->btnPopupDetailOn->isVisible());
  EXPECT_FALSE(options->btnPopupDetail->isVisible());
  pressInPopup("btnFlickDownUp");
  EXPECT_EQ(options->flickLength[2], 85);
  pressInPopup("btnFlickLeftDown");
  EXPECT_EQ(options->flickLength[3], 10);
  pressInPopup("btnFlickLeftUp");
  EXPECT_EQ(options->flickLength[3], 15);
  pressInPopup("btnPopupDetailOn");  // coarse again
  EXPECT_FALSE(options->btnPopupDetailOn->isVisible());
  pressInPopup("btnFlickLeftUp");
  // The coarse step is back: 15 + 20.
  EXPECT_EQ(options->flickLength[3], 35);

  pressInPopup("btnPopupOk");
  EXPECT_FALSE(options->popupFlick->isVisible());
  EXPECT_EQ(player().mOptionFlickLength, (std::array<int, 4>{695, 15, 100, 12}))
      << "stored only when leaving";
}

TEST_F(OptionTest, ThePopupBlocksTheOptionsUnderIt) {
  openOptions();
  openFlickPopup();
  const bool shake = options->cboxShake->isSelected();
  // The test area covers the middle of the screen; the box lies under the popup's panel.
  tapWidget(optionLayout(), "cboxShake");
  // The tap was aimed at the box itself, so an unchanged state means the popup took the touch.
  EXPECT_EQ(options->cboxShake->isSelected(), shake);
}

TEST_F(OptionTest, TestFlicksMakeTheCatActOncePerTouch) {
  struct Case {
    engine::Vec2 move;
    const char* action;
    const char* sound;
  };
  openOptions();
  openFlickPopup();
  // A new player's lengths are 100 in every direction, so a move of 120 passes and its half, 60,
  // does not. The diagonal case shows that each axis is measured by itself: its half, 75 by 75, is
  // about 106 long and still does nothing. When both axes pass, up wins over right.
  for (const Case& c : {Case{{0, 120}, "Jump", kJumpSound},
                        Case{{0, -120}, "Sliding", "data/sound/Game/SeSliding01.wav"},
                        Case{{120, 0}, "Attack", "data/sound/Game/SeAttack01.wav"},
                        Case{{-120, 0}, "Diffense", "data/sound/Game/SeDeffense01.wav"},
                        Case{{150, 150}, "Jump", kJumpSound}}) {
    SCOPED_TRACE(c.action);
    audio.clearCalls();
    // The screen stays open for all cases, so the cat is put back to Run; otherwise the previous
    // action would still be showing.
    options->testChara->play("Run");
    const engine::Vec2 start = testPoint();
    touchDown(start);
    touchMove(start + c.move * 0.5f);
    EXPECT_EQ(catAction(), "Run") << "not far enough yet";
    touchMove(start + c.move);
    EXPECT_EQ(catAction(), c.action);
    // Swings far to another side before lifting the finger. In the first case this point is 400
    // left and 160 below the start, enough for another flick if the touch had not already been
    // used.
    touchMove(start + c.move * 2.0f + engine::Vec2{-400, -400});
    touchUp(start + c.move * 2.0f);
    EXPECT_EQ(catAction(), c.action);
    EXPECT_EQ(audio.calls().size(), 1u) << "one action per touch, and no tap jump after it";
    EXPECT_EQ(effectsPlayed(c.sound), 1);
  }
}

TEST_F(OptionTest, EditedLengthsDecideTheTestFlicks) {
  player().mOptionFlickLength = {300, 100, 100, 100};
  // With tap to jump off, a Jump in this test can come only from the flick.
  player().mOptionFlagTapJump = false;
  openOptions();
  openFlickPopup();
  const engine::Vec2 start = testPoint();
  flick(start, start + engine::Vec2{0, 250});
  EXPECT_EQ(catAction(), "Run") << "250 up is short of 300";
  // Three coarse steps take 300 down to 240, so the same 250 flick that fell short now reaches.
  // The edited length counts at once, without leaving the screen.
  for (int i = 0; i < 3; ++i) {
    pressInPopup("btnFlickUpDown");
  }
  EXPECT_EQ(options->flickLength[0], 240);
  flick(start, start + engine::Vec2{0, 250});
  EXPECT_EQ(catAction(), "Jump");
}

TEST_F(OptionTest, TapsJumpOnlyWithTapToJump) {
  for (const bool tapJump : {true, false}) {
    SCOPED_TRACE(tapJump);
    player().mOptionFlagTapJump = tapJump;
    // Opened anew for each setting, which also brings the cat back to Run for the case where the
    // tap must do nothing.
    openOptions();
    openFlickPopup();
    audio.clearCalls();
    tap(testPoint());
    EXPECT_EQ(catAction(), tapJump ? "Jump" : "Run");
    EXPECT_EQ(effectsPlayed(kJumpSound), tapJump ? 1 : 0);
    // A flick acts either way.
    flick(testPoint(), testPoint() + engine::Vec2{0, -200});
    EXPECT_EQ(catAction(), "Sliding");
  }
}

TEST_F(OptionTest, TouchesOutsideThePopupAreNotTestFlicks) {
  openOptions();
  audio.clearCalls();
  // The popup is left closed here. The flick of 300 is far longer than the 100 needed, so only its
  // being outside the popup keeps the cat still.
  const engine::Vec2 empty{1024, 1300};
  flick(empty, empty + engine::Vec2{0, -300});
  EXPECT_EQ(catAction(), "Run");
  // The standing cat also reports Run as its animation, so the name alone would not show that it
  // stays still.
  EXPECT_FALSE(options->testChara->isPlaying());
  EXPECT_TRUE(audio.calls().empty());
}

TEST_F(OptionTest, DefaultsChangeTheVolumesAtOnceAndStoreNothingUntilBack) {
  player().mOptionBgmVol = 10;
  player().mOptionSoundVol = 20;
  player().mOptionFlagTapJump = false;
  player().mOptionFlagCharaEffect = false;
  player().mOptionFlagTenkouEffect = false;
  player().mOptionBgQuality = 0;
  player().mOptionFlickLength = {300, 400, 500, 600};
  // Puts the unusual values into the store too, so that the store itself can be checked after the
  // defaults are pressed.
  player().saveAll();
  openOptions();
  press("btnDefault");
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(audio.effectVolume(), 0.7f);
  EXPECT_EQ(options->sliBgm->getPercent(), 70);
  EXPECT_TRUE(options->cboxShake->isSelected());
  EXPECT_TRUE(options->cboxBg[2]->isSelected());
  EXPECT_FALSE(options->cboxBg[0]->isSelected());
  EXPECT_EQ(lengthShown(2), "100");
  // Read straight from the store, while the next line reads the value in memory: the defaults have
  // changed neither yet.
  EXPECT_EQ(store.getInt("DF_Option_Bgm_Vol"), 10);
  EXPECT_EQ(player().mOptionFlickLength[0], 300);

  press("btnBack");
  advance(kLeaveSeconds);
  frames(1);
  CustomUserDefault::resetInstanceForTesting();
  EXPECT_EQ(player().mOptionBgmVol, 70);
  EXPECT_EQ(player().mOptionBgQuality, 2);
  EXPECT_TRUE(player().mOptionFlagTenkouEffect);
  EXPECT_EQ(player().mOptionFlickLength, (std::array<int, 4>{100, 100, 100, 100}));
}

TEST_F(OptionTest, BackStoresEveryValueAndTheNextRunReadsThem) {
  // Set beforehand so that the check below proves that leaving clears it.
  pawsprint::Common::getInstance()->mTitleOpening = true;
  openOptions();
  const engine::Rect bar = widget(optionLayout(), "sliSound").getWorldBoundingBox();
  // No move is needed between down and up: touching the bar at 40 percent is enough to store 40.
  touchDown({bar.origin.x + bar.size.width * 0.4f, bar.midY()});
  touchUp({bar.origin.x + bar.size.width * 0.4f, bar.midY()});
  press("cboxChara");
  press("cboxBg02");
  openFlickPopup();
  pressInPopup("btnFlickRightUp");
  pressInPopup("btnPopupOk");
  press("btnBack");
  // A second press while the screen is already leaving must change nothing; the title is still
  // opened just once.
  press("btnBack");
  advance(kLeaveSeconds);
  frames(1);
  EXPECT_EQ(titlesOpened, 1);
  EXPECT_FALSE(pawsprint::Common::getInstance()->mTitleOpening);
  // Leaving also gives up what the screen loaded for itself, here the test cat's armature and a
  // preloaded sound.
  EXPECT_FALSE(engine::ArmatureDataStore::instance().isRegistered(kTestCatFile));
  EXPECT_FALSE(audio.isPreloaded("data/sound/Game/SeFish01.wav"));

  CustomUserDefault::resetInstanceForTesting();
  // Touched settings carry their new values, 120 being one coarse step above 100, and untouched
  // ones, such as the music volume, keep what they had.
  EXPECT_EQ(player().mOptionSoundVol, 40);
  EXPECT_EQ(player().mOptionBgmVol, 70);
  EXPECT_FALSE(player().mOptionFlagCharaEffect);
  EXPECT_TRUE(player().mOptionFlagTapJump);
  EXPECT_EQ(player().mOptionBgQuality, 1);
  EXPECT_EQ(player().mOptionFlickLength, (std::array<int, 4>{100, 120, 100, 100}));
}

TEST_F(OptionTest, OutsidePagesOpenTheirAddresses) {
  const auto& pages = pawsprint::host_activity::webAddresses();
  openOptions();
  for (const auto& [button, url] :
       {std::pair{"btnOtherApp", pages.otherAppsPage}, std::pair{"btnHomepage", pages.homepage},
        std::pair{"btnTwitter", pages.socialPage}}) {
    // Cleared for each button, so that the one call found below belongs to this press.
    host.clearCalls();
    press(button);
    const auto calls = host.callsTo("openUrl");
    // Stops the test on a wrong count, because the next line reads the first call.
    ASSERT_EQ(calls.size(), 1u) << button;
    EXPECT_EQ(calls[0].arguments, (engine::HostArguments{url}));
  }
  EXPECT_EQ(titlesOpened, 0);
}

// Every state of the options in both languages, strict about missing files and widgets, for a new
// player and for a long-time player with unusual stored values.
class OptionTourTest : public OptionTest,
                       public testing::WithParamInterface<std::tuple<bool, bool>> {};

// Runs through the whole screen in one visit. The extreme lengths of the veteran do not affect the
// end, since the defaults are pressed before the popup is opened.
TEST_P(OptionTourTest, EveryWidgetAndThePopup) {
  const auto [japanese, veteran] = GetParam();
  setJapanese(japanese);
  if (veteran) {
    player().mOptionBgmVol = 0;
    player().mOptionSoundVol = 100;
    player().mOptionBgQuality = 0;
    player().mOptionFlickLength = {700, 10, 700, 10};
    player().mCurrentCatfood = 999'999'990;
  }
  openOptions();
  for (const char* box :
       {"cboxShake", "cboxChara", "cboxTenkou", "cboxBg01", "cboxBg02", "cboxBg03"}) {
    press(box);
  }
  press("btnDefault");
  openFlickPopup();
  // Each up is followed by its down, so every length goes from 100 to 120 and back to 100, clear
  // of both ends. btnPopupDetail must come before btnPopupDetailOn, which shows only once the
  // first has been pressed.
  for (const char* button :
       {"btnFlickUpUp", "btnFlickUpDown", "btnFlickRightUp", "btnFlickRightDown", "btnFlickDownUp",
        "btnFlickDownDown", "btnFlickLeftUp", "btnFlickLeftDown", "btnPopupDetail",
        "btnPopupDetailOn"}) {
    pressInPopup(button);
  }
  for (const engine::Vec2 move :
       {engine::Vec2{0, 200}, engine::Vec2{0, -200}, engine::Vec2{200, 0}, engine::Vec2{-200, 0}}) {
    flick(testPoint(), testPoint() + move);
    advance(1.0);
  }
  pressInPopup("btnPopupOk");
  press("btnBack");
  advance(kLeaveSeconds);
  frames(1);
  EXPECT_EQ(titlesOpened, 1);
  CustomUserDefault::resetInstanceForTesting();
  // The catfood was set only in memory, so finding it after the reset shows that leaving saves
  // values this screen does not edit as well.
  EXPECT_EQ(player().mCurrentCatfood, veteran ? 999'999'990 : 0);
  EXPECT_EQ(player().mOptionFlickLength, (std::array<int, 4>{100, 100, 100, 100}));
}

// Two languages times two kinds of player make four runs.
INSTANTIATE_TEST_SUITE_P(LanguagesAndPlayers, OptionTourTest,
                         testing::Combine(testing::Bool(), testing::Bool()));

}  // namespace
