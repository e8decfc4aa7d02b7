// The equipment and difficulty panels: slides, stepping through owned items only with
// wrap-around, the running preview and skill rows, the music preview, the best distances and
// the secret variant with its award.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/armature/armature.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "menu/owned_item_cycle.h"
#include "menu/scene_main.h"
#include "tests/menu/title_fixture.h"

namespace {

using menu_testing::kPopupSeconds;
using menu_testing::kSlideSeconds;
using pawsprint::CustomUserDefault;
using pawsprint::SCENEMain;

// The title opened on the equipment panel's ground. Tests set ownership and selections on the save
// first, then open the title and the panel, then press arrows and read the result from three
// places: the title's own fields, the save, and the nodes on show.
class EquipPanel : public menu_testing::TitleTest {
 protected:
  // This override hides the base version, which the test framework would otherwise have called, so
  // the base must be called by hand before anything else is set up.
  void SetUp() override {
    TitleTest::SetUp();
    loginBonusTakenToday();
  }

  // Asks for the instance at each use rather than keeping a reference, so that code running after
  // resetInstanceForTesting reaches the current object.
  static CustomUserDefault& player() { return *CustomUserDefault::getInstance(); }

  /// Owns exactly the listed cats (and nothing else of that kind).
  static void ownOnlyCats(std::initializer_list<int> cats) {
    // Writes all nine ids, false as well as true, so ownership from the first-run save or an
    // earlier call is cleared too. With {0, 8}, ids 1 to 7 become unowned.
    for (int id = 0; id < 9; ++id) {
      player().setBuyChara(std::find(cats.begin(), cats.end(), id) != cats.end(), id);
    }
  }

  /// The picture path shown by the direct child `name` of panel `holder` in the equipment layout.
  std::string pictureOf(std::string_view holder, std::string_view name) {
    const engine::Node* child = widget(*title->layoutEquip, holder).getChildByName(name);
    // A missing child, a node of another type and a sprite without a picture all end as an empty
    // path, so a wrong layout shows up as a failed comparison instead of a crash.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
    if (!sprite || !sprite->getPicture()) {
      return "";
    }
    return sprite->getPicture()->path();
  }

  // Looked up by name at each call, so that no pointer is carried across an arrow press that
  // changes the preview.
  const engine::Armature* preview() {
    return widget(*title->layoutEquip, "layerChara")
        .getChildByName<engine::Armature>("SelectedItem");
  }
};

// Drives the stepping function alone, without a title, over nine ids. From 0 by 1 with {0, 8}
// owned it passes 1 to 7 and lands on 8; from 8 by 1 it wraps to 0. If nothing but the start is
// owned, or nothing at all, there is no next item and the result is empty.
TEST(OwnedItemCycle, SkipsUnownedItemsAndWrapsAtBothEnds) {
  struct Case {
    int start;
    int step;
    std::vector<int> owned;
    std::optional<int> next;
  };
  // The damaged id is taken modulo nine: 12 becomes 3, and the step then passes 4 to 8 as unowned
  // and wraps to 0.
  const Case cases[] = {
      {0, 1, {0, 8}, 8},         {8, 1, {0, 8}, 0},  {0, -1, {0, 8}, 8},
      {3, 1, {3}, std::nullopt}, {2, -1, {0, 2}, 0}, {5, 1, {1, 5}, 1},
      {4, 1, {}, std::nullopt},  {12, 1, {0, 3}, 0},  // a damaged id (12, as 3) still lands on an
                                                      // owned item
  };
  for (const Case& c : cases) {
    const auto owned = [&](int item) {
      return std::find(c.owned.begin(), c.owned.end(), item) != c.owned.end();
    };
    EXPECT_EQ(pawsprint::stepToOwnedItem(c.start, c.step, 9, owned), c.next)
        << "from " << c.start << " by " << c.step;
  }
}

// Walks the whole round trip in one go, because the side from which a panel enters depends on
// where the player came from.
TEST_F(EquipPanel, SlidesInOverTheMenuOnToTheDifficultyPanelAndBack) {
  openTitleAndSettle();
  tapWidget(*title->menuBg, "btnGameStart");
  engine::Widget& equipPanel = widget(*title->layoutEquip, "layerEquipBg");
  EXPECT_TRUE(title->layoutEquip->isVisible());
  // Read before any time passes: the tap itself puts the panel off the left edge, and the slide
  // starts from there.
  EXPECT_EQ(equipPanel.getPosition(), (engine::Vec2{-1800, 100}));
  advance(kSlideSeconds);
  EXPECT_EQ(equipPanel.getPosition(), (engine::Vec2{174, 100}));

  // The panel covers the menu: the shop button beneath does not answer.
  tapWidget(*title->menuBg->getChildByTag(SCENEMain::kTagModeSelect), "btnShop");
  EXPECT_EQ(title->getChildByTag(27), nullptr);

  tapWidget(*title->layoutEquip, "btnGameModeOn");
  // The two panels move one after the other. This first wait covers the equipment panel sliding
  // out, after which it is hidden and the difficulty panel shown; a second wait brings that one to
  // its resting place.
  advance(kSlideSeconds);
  EXPECT_FALSE(title->layoutEquip->isVisible());
  EXPECT_TRUE(title->layoutDifficult->isVisible());
  engine::Widget& difficultPanel = widget(*title->layoutDifficult, "layerDifficultBg");
  advance(kSlideSeconds);
  EXPECT_EQ(difficultPanel.getPosition(), (engine::Vec2{174, 100}));

  tapWidget(*title->layoutDifficult, "btnBack");
  advance(kSlideSeconds);
  EXPECT_FALSE(title->layoutDifficult->isVisible());
  EXPECT_TRUE(title->layoutEquip->isVisible());
  // Coming back, the panel enters from the right at 2200, not from the left at -1800 as when it
  // was opened from the menu.
  EXPECT_EQ(equipPanel.getPosition(), (engine::Vec2{2200, 100}));
  advance(kSlideSeconds);
  EXPECT_EQ(equipPanel.getPosition(), (engine::Vec2{174, 100}));

  tapWidget(*title->layoutEquip, "btnBack");
  advance(kSlideSeconds);
  frames(1);
  EXPECT_FALSE(title->layoutEquip->isVisible());
  EXPECT_TRUE(title->menuBg->getChildByTag(SCENEMain::kTagModeSelect)->isVisible());
}

TEST_F(EquipPanel, CatArrowsShowOnlyOwnedCatsAndWrapAround) {
  // With just two cats owned, either arrow leads to the other cat, so this part proves skipping
  // and wrapping but not direction. The third cat added at the end does that.
  ownOnlyCats({0, 8});
  player().mSelectedCat = 0;
  // No ride, so that the preview file is the on-foot one for both cats and just the folder
  // changes.
  player().mSelectedRide = 0;
  openTitleAndSettle();
  openEquipmentPanel();
  struct Press {
    const char* arrow;
    int cat;
    const char* folder;
  };
  // The presses build on each other: each expected cat is reached from the one before it, so the
  // rows cannot be reordered on their own.
  const Press presses[] = {
      {"btnCharaRight", 8, "mike"},
      {"btnCharaRight", 0, "white"},
      {"btnCharaLeft", 8, "mike"},
      {"btnCharaLeft", 0, "white"},
  };
  for (const Press& press : presses) {
    audio.clearCalls();
    tapWidget(*title->layoutEquip, press.arrow);
    EXPECT_EQ(title->equipChara, press.cat) << press.arrow;
    EXPECT_EQ(player().mSelectedCat, press.cat);
    EXPECT_EQ(title->loadedArmatureFile,
              std::string("data/pic/Charactor/") + press.folder + "/ANIMCharaNoRide.ExportJson");
    // Has to stop the test on failure, since the next check goes through the pointer.
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->getCurrentAnimationName(), "Run");
    EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 1);
  }
  // With a third cat the two arrows part ways.
  player().setBuyChara(true, 4);
  // The new cat counts although the panel was already open, so ownership is read at the press. The
  // loop ended on cat 0: right passes 1 to 3 and stops at 4, left returns to 0, and left again
  // wraps to 8.
  tapWidget(*title->layoutEquip, "btnCharaRight");
  EXPECT_EQ(title->equipChara, 4);
  tapWidget(*title->layoutEquip, "btnCharaLeft");
  tapWidget(*title->layoutEquip, "btnCharaLeft");
  EXPECT_EQ(title->equipChara, 8);
}

// Cat and ride powers add up, and the sum of a row picks its picture. A row whose sum is zero is
// hidden, and when all four are zero a separate picture says so.
TEST_F(EquipPanel, SkillRowsFollowTheCatAndRide) {
  player().setBuyRide(true, 3);
  player().mSelectedCat = 8;
  player().mSelectedRide = 0;
  openTitleAndSettle();
  openEquipmentPanel();
  // Mike on foot: 2, 1, 3, 1.
  const char* onFoot[] = {"labelUpBig.png", "labelUp.png", "labelUpYellow.png", "labelUp.png"};
  // The rows are named from 01, so row 0 of the table is imgUpDown01.
  for (int row = 0; row < 4; ++row) {
    const std::string name = "imgUpDown0" + std::to_string(row + 1);
    EXPECT_EQ(pictureOf("layerPower", name), std::string("data/pic/picUIShop/") + onFoot[row]);
  }
  tapWidget(*title->layoutEquip, "btnRideRight");  // ride 3, the spider: 2, 1, 6, 2
  EXPECT_EQ(title->equipRide, 3);
  EXPECT_EQ(player().mSelectedRide, 3);
  // Mike's third power is 3 and the spider adds 3, which makes 6; the fourth goes from 1 to 2.
  // Both rows change to the big form of their label, while the first two keep 2 and 1 because the
  // spider adds nothing there.
  EXPECT_EQ(pictureOf("layerPower", "imgUpDown03"), "data/pic/picUIShop/labelUpYellowBig.png");
  EXPECT_EQ(pictureOf("layerPower", "imgUpDown04"), "data/pic/picUIShop/labelUpBig.png");
  EXPECT_EQ(preview()->getArmatureName(), "ANIMCharaSpider");

  // White on foot has no powers at all: every row hides.
  ownOnlyCats({0, 8});
  // From 8 the right arrow wraps to 0, the white cat.
  tapWidget(*title->layoutEquip, "btnCharaRight");
  tapWidget(*title->layoutEquip, "btnRideLeft");  // 3 -> 0, over the unowned 2 and 1
  // The checks on hidden rows mean something for this pair alone, so the test stops here if the
  // arrows led elsewhere.
  ASSERT_EQ(title->equipChara, 0);
  ASSERT_EQ(title->equipRide, 0);
  const engine::Node& rows = widget(*title->layoutEquip, "layerPower");
  // The rows have to exist and be invisible. Looking at visibility alone would go through a null
  // pointer if a row had been removed.
  for (const char* name : {"imgUpDown01", "imgUpDown02", "imgUpDown03", "imgUpDown04"}) {
    ASSERT_NE(rows.getChildByName(name), nullptr) << name;
    EXPECT_FALSE(rows.getChildByName(name)->isVisible()) << name;
  }
  // ... and the column says that there are none, until a power comes with a ride.
  ASSERT_NE(rows.getChildByName("imgPowerNone"), nullptr);
  EXPECT_TRUE(rows.getChildByName("imgPowerNone")->isVisible());
  // Ride 3 is the next owned one after 0, and its third and fourth powers are enough to take the
  // "none" picture away.
  tapWidget(*title->layoutEquip, "btnRideRight");
  EXPECT_NE(title->equipRide, 0);
  EXPECT_FALSE(rows.getChildByName("imgPowerNone")->isVisible());
}

TEST_F(EquipPanel, ASingleOwnedItemStaysAndOnlyTheSoundArrowsAreSilent) {
  // First-run ownership: one music pack, one sound pack.
  struct Case {
    const char* arrow;
    int clicks;
  };
  // The music arrows click even when there is nowhere to go. The sound arrows do not, since a
  // change there is answered by a jump sound and no change has happened.
  const Case cases[] = {
      {"btnBgmLeft", 1}, {"btnBgmRight", 1}, {"btnSoundLeft", 0}, {"btnSoundRight", 0}};
  openTitleAndSettle();
  openEquipmentPanel();
  for (const Case& c : cases) {
    audio.clearCalls();
    tapWidget(*title->layoutEquip, c.arrow);
    EXPECT_EQ(title->equipBgm, 0) << c.arrow;
    EXPECT_EQ(title->equipSound, 0) << c.arrow;
    EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), c.clicks) << c.arrow;
    EXPECT_EQ(audio.musicPath(), "data/bgm/BgmMain.mp3") << c.arrow;
    EXPECT_FALSE(title->bgmPreviewPlaying);
    // Looks at the jump sounds of all three packs, so a press that wrongly changes the pack is
    // caught whichever one it picks.
    for (const char* pack : {"01", "02", "03"}) {
      EXPECT_EQ(effectsPlayed(std::string("data/sound/Game/SeJump") + pack + ".wav"), 0);
    }
  }
}

TEST_F(EquipPanel, SoundPackChangesPlayTheNewPacksJumpSound) {
  player().setBuySound(true, 2);
  // Set before the title opens, because the language decides which folder the explanation pictures
  // are taken from.
  pawsprint::Common::getInstance()->mLanguageJp = false;
  openTitleAndSettle();
  openEquipmentPanel();
  audio.clearCalls();
  tapWidget(*title->layoutEquip, "btnSoundRight");  // 0 -> 2 (1 is not owned)
  EXPECT_EQ(title->equipSound, 2);
  EXPECT_EQ(player().mSelectedSound, 2);
  // Ids count from 0 and file names from 01, so pack 2 plays SeJump03.
  EXPECT_EQ(effectsPlayed("data/sound/Game/SeJump03.wav"), 1);
  // The jump sound takes the place of the usual click; the two are not played together.
  EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 0);
  EXPECT_EQ(pictureOf("layerSound", "imgSound"), "data/pic/picUIShop/SePink.png");
  EXPECT_EQ(pictureOf("layerSound", "imgExpSound"), "data/pic/picUIMain/en/expSoundYawaraka.png");
  tapWidget(*title->layoutEquip, "btnSoundRight");  // wraps to 0
  EXPECT_EQ(effectsPlayed("data/sound/Game/SeJump01.wav"), 1);
}

TEST_F(EquipPanel, NamesTheChosenCatAndRideInTheLanguageOfTheGame) {
  struct Case {
    bool japanese;
    const char* arrow;
    int cat;
    int ride;
    const char* catName;
    const char* rideName;
  };
  // Fresh save: mike (8) on the broom (5); only cats 0 and 8 and rides 0 and 5 are owned.
  const Case cases[] = {
      {true, nullptr, 8, 5, "data/pic/picUIMain/nameCat09.png",
       "data/pic/picUIMain/nameRide06.png"},
      {true, "btnCharaRight", 0, 5, "data/pic/picUIMain/nameCat01.png",
       "data/pic/picUIMain/nameRide06.png"},
      {true, "btnRideRight", 8, 0, "data/pic/picUIMain/nameCat09.png",
       "data/pic/picUIMain/nameRide01.png"},  // "no ride" has its name too
      {false, "btnRideLeft", 8, 0, "data/pic/picUIMain/en/nameCat09.png",
       "data/pic/picUIMain/en/nameRide01.png"},
  };
  // Each case opens a fresh title. The first has no arrow and checks the names as the panel opens;
  // the others check that a press replaces the name of the changed item and leaves the other one.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.arrow ? c.arrow : "opened") << (c.japanese ? " ja" : " en"));
    pawsprint::Common::getInstance()->mLanguageJp = c.japanese;
    // Restored for each case, because the arrow of the previous one has already written its choice
    // into the save.
    player().mSelectedCat = 8;
    player().mSelectedRide = 5;
    openTitleAndSettle();
    openEquipmentPanel();
    if (c.arrow) {
      tapWidget(*title->layoutEquip, c.arrow);
    }
    EXPECT_EQ(title->equipChara, c.cat);
    EXPECT_EQ(title->equipRide, c.ride);
    EXPECT_EQ(pictureOf("layerEquipBg", "imgCharaName"), c.catName);
    EXPECT_EQ(pictureOf("layerEquipBg", "imgRideName"), c.rideName);
  }
}

TEST_F(EquipPanel, MusicPreviewPlaysUntilThePanelIsLeftByBackOrNext) {
  // Both exits must end the preview, so the whole visit is repeated for each.
  for (const char* leave : {"btnBack", "btnGameModeOn"}) {
    SCOPED_TRACE(leave);
    player().setBuyBgm(true, 3);
    // The first pass leaves 3 selected. Without this reset the second pass would start there and
    // the left arrow would not lead to 3.
    player().mSelectedBgm = 0;
    openTitleAndSettle();
    openEquipmentPanel();
    tapWidget(*title->layoutEquip, "btnBgmLeft");  // 0 -> 3, the wrap skips 5 and 4
    EXPECT_EQ(title->equipBgm, 3);
    EXPECT_EQ(player().mSelectedBgm, 3);
    EXPECT_TRUE(title->bgmPreviewPlaying);
    EXPECT_EQ(audio.musicPath(), "data/bgm/Bgm04.mp3");
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(pictureOf("layerBgm", "imgBgmDisk"), "data/pic/picUIShop/BgmBlue.png");
    EXPECT_EQ(pictureOf("layerBgm", "imgExpBgm"), "data/pic/picUIMain/expBgm04.png");
    tapWidget(*title->layoutEquip, leave);
    // Checked with no time advanced after the tap: the menu music returns at the press, not when
    // the panel has finished sliding away.
    EXPECT_FALSE(title->bgmPreviewPlaying);
    EXPECT_EQ(audio.musicPath(), "data/bgm/BgmMain.mp3");
    EXPECT_TRUE(audio.isMusicPlaying());
  }
}

TEST_F(EquipPanel, TheChoicesAreSavedWhenTheTitleIsLeft) {
  ownOnlyCats({0, 8});
  player().mSelectedCat = 0;
  openTitleAndSettle();
  openEquipmentPanel();
  tapWidget(*title->layoutEquip, "btnCharaLeft");
  tapWidget(*title->layoutEquip, "btnBack");
  // The open panel covers the menu and would swallow the tap on the shop button, so it must be
  // gone first.
  advance(kSlideSeconds);
  frames(1);
  tapWidget(*title->menuBg, "btnShop");
  // Gives the press time to leave the title, which is when the choices have to reach the store.
  advance(0.6);
  CustomUserDefault::resetInstanceForTesting();  // as after a restart: read back from the store
  EXPECT_EQ(player().mSelectedCat, 8);
}

TEST_F(EquipPanel, BestDistancesAreThoseOfCreationAndTheSecretSwitchSwapsThem) {
  // Six different numbers, so a label wired to the wrong difficulty or variant cannot pass by
  // chance.
  player().mMaxMeter = {120, 340, 560};
  player().mMaxMeterSecret = {78, 90, 12};
  openTitleAndSettle();
  player().mMaxMeter = {999, 999, 999};  // a later change does not show until the next visit
  openDifficultyPanel();
  struct Label {
    const char* name;
    const char* text;
  };
  for (const Label& label :
       {Label{"dlabMeterEasy", "120"}, Label{"dlabMeterNormal", "340"},
        Label{"dlabMeterHard", "560"}, Label{"dlabMeterEasySecret", "78"},
        Label{"dlabMeterNormalSecret", "90"}, Label{"dlabMeterHardSecret", "12"}}) {
    // A cast to a reference throws if the widget is no digit label, which fails the test at once.
    const auto& digits =
        dynamic_cast<const engine::DigitLabel&>(widget(*title->layoutDifficult, label.name));
    EXPECT_EQ(digits.getString(), label.text) << label.name;
  }
  // All six labels are filled on creation; the variant decides merely which of the two layers is
  // visible.
  EXPECT_TRUE(widget(*title->layoutDifficult, "layerHighScore").isVisible());
  EXPECT_FALSE(widget(*title->layoutDifficult, "layerHighScoreSecret").isVisible());
}

// Adds the question that switches the secret variant. A test opens the difficulty panel, then
// pairs askSecret with answer, because answer expects the popup to be open and leaves it removed.
class SecretVariant : public EquipPanel {
 protected:
  static int secretTrophyId() {
    // A key that is not in the list yields the position past its end, which the caller rejects
    // against kTrophyCount before using it as an index.
    const auto& keys = pawsprint::player_data::kTrophyKeys;
    return static_cast<int>(std::find(keys.begin(), keys.end(), "DF_Trophy_Flag_FindSecret") -
                            keys.begin());
  }

  /// Opens the secret popup; returns it unfolded.
  engine::Node& askSecret() {
    tapWidget(*title->layoutDifficult, "btnSecret");
    advance(kPopupSeconds);
    engine::Node* popup = backgroundChild(SCENEMain::kTagPopupSecret);
    // A fatal check cannot be used here, as it returns nothing and this helper returns a
    // reference.
    EXPECT_NE(popup, nullptr);
    return *popup;
  }

  /// Answers the open secret popup and waits for it to go.
  void answer(const char* button) {
    tapPopupButton(SCENEMain::kTagPopupSecret, button);
    advance(kPopupSeconds);
    // One frame beyond the folding time, so that the popup has been taken out of the tree when it
    // is looked for.
    frames(1);
    EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupSecret), nullptr);
  }

  int trophyPopups() const {
    int count = 0;
    for (const auto& child : title->menuBg->getChildren()) {
      // Trophy popups are recognised by their drawing order among the children of the menu
      // background.
      count += child->getLocalZOrder() == SCENEMain::kZTrophy ? 1 : 0;
    }
    return count;
  }
};

// Goes on, off and on again in one title, since the trophy must be paid at the first switch and
// not at the third answer.
TEST_F(SecretVariant, OnPlaysTheSpeedUpSoundAndAwardsTheTrophyOnceOffRunsNoCheck) {
  const int trophy = secretTrophyId();
  ASSERT_LT(trophy, pawsprint::player_data::kTrophyCount);
  openTitleAndSettle();
  openDifficultyPanel();
  pawsprint::Common& common = *pawsprint::Common::getInstance();

  engine::Node& asking = askSecret();
  // The text describes what Yes will do, not the current state: with the variant off it explains
  // switching on.
  EXPECT_TRUE(widget(asking, "imgExpSecretOn").isVisible());
  EXPECT_FALSE(widget(asking, "imgExpSecretOff").isVisible());
  // Cleared after the popup is open, so that the sounds counted below come from the answer alone.
  audio.clearCalls();
  const int fish = player().mCurrentCatfood;
  answer("btnPopupYes");
  EXPECT_TRUE(common.mSecretMode);
  EXPECT_EQ(effectsPlayed("data/sound/SeSpeedUp.wav"), 1);
  EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 0);
  EXPECT_TRUE(player().mTrophyFlag[static_cast<std::size_t>(trophy)]);
  EXPECT_GT(player().mCurrentCatfood, fish);
  EXPECT_FALSE(widget(*title->layoutDifficult, "layerHighScore").isVisible());
  EXPECT_TRUE(widget(*title->layoutDifficult, "layerHighScoreSecret").isVisible());
  const int popupsAfterAward = trophyPopups();
  // The number is kept rather than fixed, and the last check asks that a second switch to on adds
  // nothing to it.
  EXPECT_GE(popupsAfterAward, 1);

  engine::Node& askingOff = askSecret();
  EXPECT_FALSE(widget(askingOff, "imgExpSecretOn").isVisible());
  EXPECT_TRUE(widget(askingOff, "imgExpSecretOff").isVisible());
  audio.clearCalls();
  // Taken with the popup already open, so a save made while opening it would not be counted
  // against the answer.
  const std::size_t flushes = store.flushCount();
  answer("btnPopupYes");
  EXPECT_FALSE(common.mSecretMode);
  EXPECT_EQ(effectsPlayed("data/sound/SeScore.wav"), 1);
  EXPECT_EQ(store.flushCount(), flushes);  // no award check, so no save
  EXPECT_TRUE(widget(*title->layoutDifficult, "layerHighScore").isVisible());

  askSecret();
  const int fishBefore = player().mCurrentCatfood;
  answer("btnPopupYes");  // on again: the trophy is not paid twice
  EXPECT_EQ(player().mCurrentCatfood, fishBefore);
  EXPECT_EQ(trophyPopups(), popupsAfterAward);
}

// The answer No gives the ordinary click, and the variant stays off.
TEST_F(SecretVariant, NoChangesNothing) {
  openTitleAndSettle();
  openDifficultyPanel();
  askSecret();
  audio.clearCalls();
  answer("btnPopupNo");
  EXPECT_FALSE(pawsprint::Common::getInstance()->mSecretMode);
  EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 1);
  EXPECT_EQ(effectsPlayed("data/sound/SeSpeedUp.wav"), 0);
}

}  // namespace
