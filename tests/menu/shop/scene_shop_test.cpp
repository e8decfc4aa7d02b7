// The shop through a player's touches: the opening state, tabs and pages, choosing items and their
// previews, buying with enough and too few fish, the popup's hold on the screen, the award check
// after a completed set, leaving, and the catalogue's edges.
#include <gtest/gtest.h>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/image_view.h"
#include "menu/shop/scene_shop.h"
#include "menu/shop/shop_catalogue.h"
#include "tests/menu/shop/menu_screen_fixture.h"

namespace {

using menu_screen_testing::kLeaveSeconds;
using menu_screen_testing::kUnfoldSeconds;
using pawsprint::CustomUserDefault;
using pawsprint::findShopItem;
using pawsprint::kPriceOutsideCatalogue;
using pawsprint::kShopCatalogue;
using pawsprint::SCENEShop;
using pawsprint::ShopItem;

// Started once by a completed purchase and not at all when the fish do not suffice, which makes it
// a sign that a sale took place.
constexpr const char* kFishSound = "data/sound/Game/SeFish01.wav";
// Its absence shows that a tap on a covered button was not answered.
constexpr const char* kClick = "data/sound/SeKettei.wav";

// The catalogue's price of the item on list button `button`.
int priceOf(std::string_view button) {
  // Prices are looked up by button name, so most purchase tests keep working when the catalogue's
  // prices change.
  for (const ShopItem& item : kShopCatalogue) {
    if (item.button == button) return item.price;
  }
  // Marks the test as failed but lets it run on with a price of 0, since a function with a return
  // value cannot stop it.
  ADD_FAILURE() << "no item " << button;
  return 0;
}

// Opens the shop and works it by touch. Fish and ownership go into the save before openShop,
// because the shop shows what it finds on opening. Helpers that start an animation also wait for
// it; a test that looks at the moment of the press taps the widget directly.
class ShopTest : public menu_screen_testing::MenuScreenTest {
 protected:
  CustomUserDefault& player() { return *CustomUserDefault::getInstance(); }

  SCENEShop& openShop() {
    // Comes before every other helper, as they all go through this pointer. Opening again points
    // it at the new screen.
    shop = dynamic_cast<SCENEShop*>(&openScreen(SCENEShop::createScene()));
    return *shop;
  }
  // The lists follow the tabs: 0 cats, 1 rides, 2 music, 3 sounds.
  engine::Widget& list(std::size_t i) { return *shop->itemLists[i]; }
  std::string fishShown() const { return shop->fishLabel->getString(); }
  std::string priceShown() const { return shop->detailPrice->getString(); }
  // Returned as a plain node, because the same name holds an armature for a cat or ride and a
  // sprite for a pack.
  engine::Node* preview() const { return shop->layerChara->getChildByName("SelectedItem"); }

  /// Taps a tab and waits for its list to widen.
  void openTab(std::string_view tab) {
    tapWidget(*shop->headLayout, tab);
    advance(kUnfoldSeconds);
  }
  /// Taps an item of the visible list.
  void chooseItem(std::size_t listIndex, std::string_view button) {
    // Needs no wait, as the choice and its detail are in place right after the tap.
    tapWidget(list(listIndex), button);
  }
  /// Taps the buy button and waits for the popup to unfold.
  void pressBuy() {
    tapWidget(*shop->detailLayout, "btnItemBuy");
    advance(kUnfoldSeconds);
  }
  void pressPopup(std::string_view button) {
    tapWidget(*shop->popupBuy, button);
    // Covers the popup folding up, and the extra frame lets the shop take input again.
    advance(kUnfoldSeconds);
    frames(1);
  }
  bool popupShows(std::string_view name) { return widget(*shop->popupBuy, name).isVisible(); }

  // Borrowed from the running scene and null until openShop. Once the shop has been left it must
  // not be used, so anything needed later is copied out beforehand.
  SCENEShop* shop = nullptr;
};

TEST_F(ShopTest, OpensOnTheWhiteCatOwnedWithoutBuyButton) {
  // Set before opening, since the display is expected to show this amount from the start.
  player().mCurrentCatfood = 1234;
  openShop();
  EXPECT_EQ(shop->getName(), "SCENEShop");
  EXPECT_TRUE(list(0).isVisible());
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_FALSE(list(i).isVisible()) << i;
    EXPECT_FALSE(shop->listMarkers[i]->isVisible()) << i;
  }
  EXPECT_TRUE(shop->listMarkers[0]->isVisible());
  // Cats are numbered from 7 in the shop, so the white cat, number 0, has index 7.
  EXPECT_EQ(shop->selectedItemIndex, 7);
  EXPECT_EQ(shop->selectedItemButton, &widget(list(0), "btnWhite"));
  // The chosen item's button is disabled, and choosing another one enables it again.
  EXPECT_FALSE(shop->selectedItemButton->isEnabled());
  EXPECT_TRUE(shop->imgBuyMark->isVisible());
  EXPECT_FALSE(shop->btnItemBuy->isVisible());
  EXPECT_EQ(fishShown(), "1234");
  EXPECT_EQ(priceShown(), "0");
  auto* cat = dynamic_cast<engine::Armature*>(preview());
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->getArmatureName(), "ANIMCharaNoRide");
  EXPECT_EQ(cat->getCurrentAnimationName(), "Run");
  EXPECT_EQ(shop->loadedArmatureFile, "data/pic/Charactor/white/ANIMCharaNoRide.ExportJson");
  EXPECT_TRUE(shop->inputEnabled);
}

// Every item of the catalogue costs its price and gives its number within its kind; an index
// between or beyond them costs more than anyone holds.
TEST_F(ShopTest, CatalogueEdges) {
  for (const ShopItem& item : kShopCatalogue) {
    EXPECT_EQ(SCENEShop::getIntPay(item.index), item.price) << item.button;
    EXPECT_EQ(SCENEShop::getCharaAndRideNumber(item.index), item.number) << item.button;
  }
  // The values sit on the edges of the groups: 6 lies just below the first cat, 15 between cats
  // and rides, 20 between rides and music, 30 just past the last sound. By the cats' offset of 7,
  // index 15 would be cat 8, which is not on sale.
  for (const int outside : {6, 15, 20, 30, -1}) {
    EXPECT_EQ(findShopItem(outside), nullptr) << outside;
    EXPECT_EQ(SCENEShop::getIntPay(outside), kPriceOutsideCatalogue) << outside;
    EXPECT_EQ(SCENEShop::getCharaAndRideNumber(outside), 0) << outside;
  }
  // The list buttons' tags: cats from 7, rides from 16, music from 21, sounds from 27.
  EXPECT_EQ(findShopItem(8)->button, "btnAqua");
  EXPECT_EQ(findShopItem(19)->button, "btnRobo");
  EXPECT_EQ(findShopItem(29)->button, "btnSoundYawaraka");
}

TEST_F(ShopTest, AnIndexOutsideTheCatalogueLeavesTheDetailAlone) {
  openShop();
  // Calls the handler directly with an index from the gap between cats and rides. What is checked
  // afterwards is the white cat's detail from the opening, which has to survive.
  shop->setDetailInfo(15);
  EXPECT_EQ(priceShown(), "0");
  EXPECT_TRUE(shop->imgBuyMark->isVisible());
  EXPECT_NE(preview(), nullptr);
}

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNothingAndSaves) {
  const int price = priceOf("btnAqua");
  // The exact price is the boundary: equal must be enough, and the balance must end at 0.
  player().mCurrentCatfood = price;
  openShop();
  chooseItem(0, "btnAqua");
  EXPECT_TRUE(shop->btnItemBuy->isVisible());
  EXPECT_EQ(priceShown(), std::to_string(price));
  pressBuy();
  // One popup serves both outcomes. With enough fish it shows Yes, No and the question; otherwise
  // OK and the refusal.
  EXPECT_TRUE(popupShows("btnPopupYes"));
  EXPECT_TRUE(popupShows("btnPopupNo"));
  EXPECT_TRUE(popupShows("imgExpShopFish"));
  EXPECT_FALSE(popupShows("btnPopupOk"));
  EXPECT_FALSE(popupShows("imgExpShopFishNG"));
  // Input stays locked from the opening of the popup until it has folded up.
  EXPECT_FALSE(shop->inputEnabled);

  audio.clearCalls();
  // Tapped without the waiting helper, because the sale must be complete at the press while the
  // popup is still visible.
  tapWidget(*shop->popupBuy, "btnPopupYes");
  EXPECT_EQ(player().mCurrentCatfood, 0);
  EXPECT_EQ(fishShown(), "0");
  EXPECT_TRUE(player().getBuyChara(1));
  EXPECT_TRUE(shop->imgBuyMark->isVisible());
  EXPECT_FALSE(shop->btnItemBuy->isVisible());
  EXPECT_EQ(effectsPlayed(kFishSound), 1);
  EXPECT_TRUE(shop->popupBuy->isVisible()) << "the popup folds up first";
  advance(kUnfoldSeconds);
  frames(1);
  EXPECT_FALSE(shop->popupBuy->isVisible());
  EXPECT_TRUE(shop->inputEnabled);

  // The purchase reached the store: a restart reads it.
  CustomUserDefault::resetInstanceForTesting();
  // The instance was dropped just before, so these values come from the store and not from memory.
  EXPECT_TRUE(player().getBuyChara(1));
  EXPECT_EQ(player().mCurrentCatfood, 0);
}

TEST_F(ShopTest, TooFewFishOffersOnlyOkAndChangesNothing) {
  // Must stay below the price of btnAqua. If that price drops to 299 or less, the popup offers Yes
  // and this test no longer covers a refusal.
  player().mCurrentCatfood = 299;
  openShop();
  chooseItem(0, "btnAqua");
  pressBuy();
  EXPECT_TRUE(popupShows("btnPopupOk"));
  EXPECT_TRUE(popupShows("imgExpShopFishNG"));
  EXPECT_FALSE(popupShows("btnPopupYes"));
  EXPECT_FALSE(popupShows("btnPopupNo"));
  EXPECT_FALSE(popupShows("imgExpShopFish"));
  pressPopup("btnPopupOk");
  EXPECT_FALSE(shop->popupBuy->isVisible());
  EXPECT_EQ(player().mCurrentCatfood, 299);
  EXPECT_FALSE(player().getBuyChara(1));
  EXPECT_TRUE(shop->btnItemBuy->isVisible());
  EXPECT_EQ(effectsPlayed(kFishSound), 0);
  // Usable again.
  chooseItem(0, "btnPink");
  // The pink cat is number 2, hence index 9. That the choice arrives at all shows the lock has
  // been lifted.
  EXPECT_EQ(shop->selectedItemIndex, 9);
}

TEST_F(ShopTest, NoCancelsAndAnotherPurchaseReopensWithYesEnabled) {
  player().mCurrentCatfood = 5000;
  openShop();
  chooseItem(0, "btnAqua");
  pressBuy();
  pressPopup("btnPopupNo");
  EXPECT_EQ(player().mCurrentCatfood, 5000);
  EXPECT_FALSE(player().getBuyChara(1));
  // The item is still selected after the refusal, so the buy button can be pressed again without
  // choosing it anew.
  pressBuy();
  pressPopup("btnPopupYes");
  chooseItem(0, "btnPink");
  pressBuy();
  // The same popup was just used for a purchase, so its Yes button has to be usable once more for
  // the next item.
  EXPECT_TRUE(widget(*shop->popupBuy, "btnPopupYes").isEnabled());
  pressPopup("btnPopupYes");
  EXPECT_EQ(player().mCurrentCatfood, 5000 - priceOf("btnAqua") - priceOf("btnPink"));
  EXPECT_TRUE(player().getBuyChara(2));
}

TEST_F(ShopTest, TabsAndItemsDoNothingWhileThePopupIsOpen) {
  player().mCurrentCatfood = 10;
  openShop();
  chooseItem(0, "btnAqua");
  pressBuy();
  audio.clearCalls();
  tapWidget(*shop->headLayout, "btnRide");
  tapWidget(list(0), "btnPink");
  tapWidget(*shop->headLayout, "btnPopView");
  // Waits as long as leaving takes; a Back press that had slipped through would have opened the
  // title by now.
  advance(kLeaveSeconds);
  EXPECT_EQ(effectsPlayed(kClick), 0);
  EXPECT_TRUE(list(0).isVisible());
  EXPECT_FALSE(list(1).isVisible());
  EXPECT_EQ(shop->selectedItemIndex, 8);
  EXPECT_EQ(titlesOpened, 0);
  // Even a handler called while confirming keeps still.
  shop->btnactHead(&widget(*shop->headLayout, "btnSound"), engine::TouchEventType::Ended);
  // These calls bypass the touch handling and so test the guard inside the handlers themselves.
  shop->btnactItems(&widget(list(0), "btnPink"), engine::TouchEventType::Ended);
  EXPECT_FALSE(list(3).isVisible());
  EXPECT_EQ(shop->selectedItemIndex, 8);
}

// The detail always shows an item of the tab on show: the tab's last pick, at first its first
// item, marked in its list.
TEST_F(ShopTest, SwitchingTabsShowsTheTabsOwnItemItsLastPickOrFirst) {
  openShop();
  chooseItem(0, "btnPink");
  // Tapped directly instead of through openTab, which would wait until the list is wide and hide
  // its starting width of zero.
  tapWidget(*shop->headLayout, "btnRide");
  EXPECT_FLOAT_EQ(list(1).getScaleX(), 0.0f) << "the list widens from nothing";
  advance(kUnfoldSeconds);
  EXPECT_FLOAT_EQ(list(1).getScaleX(), 1.0f);
  EXPECT_FALSE(list(0).isVisible());
  EXPECT_TRUE(list(1).isVisible());
  EXPECT_EQ(shop->headMarker->getPosition(), widget(*shop->headLayout, "btnRide").getPosition());
  EXPECT_EQ(shop->selectedItemIndex, 16) << "the first ride";
  const engine::Widget& propeller = widget(list(1), "btnPropeller");
  EXPECT_FALSE(propeller.isEnabled());
  EXPECT_TRUE(shop->listMarkers[1]->isVisible());
  // Compared in world coordinates, so the check holds whichever parents the marker and the button
  // have.
  EXPECT_EQ(shop->listMarkers[1]->getWorldBoundingBox().midY(),
            propeller.getWorldBoundingBox().midY());
  // The pink cat is remembered as the last pick of its tab, yet its button is enabled while
  // another tab's item is selected.
  EXPECT_TRUE(widget(list(0), "btnPink").isEnabled());

  // Moves the selection within the list: the skate's button goes off and the propeller's comes
  // back on.
  chooseItem(1, "btnSkate");
  const engine::Widget& skate = widget(list(1), "btnSkate");
  EXPECT_TRUE(shop->listMarkers[1]->isVisible());
  EXPECT_FALSE(shop->listMarkers[0]->isVisible());
  EXPECT_EQ(shop->listMarkers[1]->getWorldBoundingBox().midY(), skate.getWorldBoundingBox().midY());
  EXPECT_FALSE(skate.isEnabled());
  EXPECT_TRUE(propeller.isEnabled());

  // Back on the cats: the cat picked last, and on the rides again the skate.
  openTab("btnChara");
  // The cat tab returns to index 9, picked before the rides were opened, not to its first item.
  EXPECT_EQ(shop->selectedItemIndex, 9);
  EXPECT_TRUE(shop->listMarkers[0]->isVisible());
  EXPECT_FALSE(widget(list(0), "btnPink").isEnabled());
  EXPECT_TRUE(skate.isEnabled());
  openTab("btnRide");
  EXPECT_EQ(shop->selectedItemIndex, 17);
  openTab("btnBgm");
  EXPECT_EQ(shop->selectedItemIndex, 21) << "the first music";
  openTab("btnSound");
  EXPECT_EQ(shop->selectedItemIndex, 27) << "the first sound pack";
}

TEST_F(ShopTest, CatPagesMoveTheButtonsAndTheMarkerAlong) {
  openShop();
  engine::Widget& pages = widget(list(0), "layerButton");
  // Both pages hang on one layer that is moved: the first page shows at minus kPageOffset, the
  // second at 0.
  EXPECT_FLOAT_EQ(pages.getPositionY(), -SCENEShop::kPageOffset);
  tapWidget(list(0), "btnNext");
  advance(kUnfoldSeconds);
  EXPECT_FLOAT_EQ(pages.getPositionY(), 0.0f);
  chooseItem(0, "btnHachiware");
  EXPECT_EQ(shop->selectedItemIndex, 14);
  EXPECT_EQ(priceShown(), std::to_string(priceOf("btnHachiware")));
  // The layer has moved, so a marker placed by the button's unshifted position would sit beside
  // the wrong row.
  EXPECT_EQ(shop->listMarkers[0]->getWorldBoundingBox().midY(),
            widget(list(0), "btnHachiware").getWorldBoundingBox().midY());
  tapWidget(list(0), "btnPrev");
  advance(kUnfoldSeconds);
  EXPECT_FLOAT_EQ(pages.getPositionY(), -SCENEShop::kPageOffset);
  chooseItem(0, "btnGreen");
  EXPECT_EQ(shop->selectedItemIndex, 10);
}

TEST_F(ShopTest, PreviewsShowACatOnFootARideUnderTheWhiteCatAndAPacksPicture) {
  struct Case {
    const char* tab;
    std::size_t list;
    const char* button;
    const char* armatureFile;  // empty for a pack
    const char* picture;       // the pack's picture
  };
  openShop();
  engine::ArmatureDataStore& armatures = engine::ArmatureDataStore::instance();
  std::string previous = shop->loadedArmatureFile;
  // The order matters: a cat, a ride, two packs, then a ride again, so the preview changes between
  // armature and picture in both directions.
  for (const Case& c : {
           Case{"btnChara", 0, "btnPink", "data/pic/Charactor/pink/ANIMCharaNoRide.ExportJson", ""},
           Case{"btnRide", 1, "btnSpider", "data/pic/Charactor/white/ANIMCharaSpider.ExportJson",
                ""},
           Case{"btnBgm", 2, "btnBgm03", "", "data/pic/picUIShop/BgmOrange.png"},
           Case{"btnSound", 3, "btnSound8bit", "", "data/pic/picUIShop/SeBlue.png"},
           Case{"btnRide", 1, "btnRobo", "data/pic/Charactor/white/ANIMCharaRobo.ExportJson", ""},
       }) {
    SCOPED_TRACE(c.button);
    openTab(c.tab);
    chooseItem(c.list, c.button);
    EXPECT_EQ(shop->loadedArmatureFile, c.armatureFile);
    // After a pack there is no armature file to release, so this check applies when the last
    // preview was a cat or a ride.
    if (!previous.empty()) {
      EXPECT_FALSE(armatures.isRegistered(previous)) << "the last preview's file is released";
    }
    const bool pack = std::string_view(c.armatureFile).empty();
    const engine::Node* shown = preview();
    ASSERT_NE(shown, nullptr);
    if (pack) {
      const auto* sprite = dynamic_cast<const engine::Sprite*>(shown);
      ASSERT_NE(sprite, nullptr);
      ASSERT_NE(sprite->getPicture(), nullptr);
      EXPECT_EQ(sprite->getPicture()->path(), c.picture);
    } else {
      EXPECT_TRUE(armatures.isRegistered(c.armatureFile));
      const auto* armature = dynamic_cast<const engine::Armature*>(shown);
      ASSERT_NE(armature, nullptr);
      EXPECT_EQ(armature->getCurrentAnimationName(), "Run");
    }
    const engine::Size stage = shop->layerChara->getContentSize();
    EXPECT_EQ(shown->getPosition(), (engine::Vec2{stage.width / 2, stage.height / 2}));
    // Two children mean that the old preview was taken off the stage; one left behind would make
    // three.
    EXPECT_EQ(shop->layerChara->getChildrenCount(), 2u) << "the stage picture and one preview";
    for (const char* caption : {"imgPower01", "imgPower02", "imgPower03", "imgPower04"}) {
      // The captions of the powers vanish for music and sounds, which have none.
      EXPECT_EQ(shop->layerPower->getChildByName(caption)->isVisible(), !pack) << caption;
    }
    previous = shop->loadedArmatureFile;
  }
}

// Unlike the equipment panel, which adds cat and ride together, the shop shows the powers of the
// single item on offer.
TEST_F(ShopTest, SkillRowsShowTheItemsOwnPowers) {
  openShop();
  // Fetches the row anew at each use, so that a picture replaced by the next choice is not read
  // through an old pointer.
  const auto row = [&](const char* name) { return shop->layerPower->getChildByName(name); };
  ASSERT_NE(row("imgPowerNone"), nullptr);
  EXPECT_TRUE(row("imgPowerNone")->isVisible()) << "the white cat has no power, and says so";
  // A power of 0 hides its row, so row 1 is gone, while 1 in row 2 gives labelUp and 3 in row 3
  // gives labelUpYellow.
  chooseItem(0, "btnChatora");  // cat 5: powers 0, 1, 3, 1
  EXPECT_FALSE(row("imgPowerNone")->isVisible());
  EXPECT_FALSE(row("imgUpDown01")->isVisible());
  auto* second = dynamic_cast<engine::Sprite*>(row("imgUpDown02"));
  auto* third = dynamic_cast<engine::Sprite*>(row("imgUpDown03"));
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(second->getPicture()->path(), "data/pic/picUIShop/labelUp.png");
  EXPECT_EQ(third->getPicture()->path(), "data/pic/picUIShop/labelUpYellow.png");
  EXPECT_EQ(second->getAnchorPoint(), (engine::Vec2{0, 0}));
  openTab("btnRide");
  // Rows 1 and 2 are 0 and hidden; the 1 in row 4 shows again.
  chooseItem(1, "btnSpider");  // ride 3: powers 0, 0, 3, 1
  EXPECT_FALSE(row("imgUpDown02")->isVisible());
  EXPECT_TRUE(row("imgUpDown04")->isVisible());
  openTab("btnBgm");
  chooseItem(2, "btnBgm02");
  for (const char* name : {"imgUpDown01", "imgUpDown02", "imgUpDown03", "imgUpDown04"}) {
    EXPECT_FALSE(row(name)->isVisible()) << name;
  }
  EXPECT_FALSE(row("imgPowerNone")->isVisible()) << "a pack has no powers to speak of";
}

TEST_F(ShopTest, ExplanationIsTheItemsPictureInJapaneseAndTheLayoutsInEnglish) {
  for (const bool japanese : {true, false}) {
    SCOPED_TRACE(japanese ? "Japanese" : "English");
    // Must precede openShop, because the language affects layouts and pictures loaded from then
    // on.
    setJapanese(japanese);
    openShop();
    chooseItem(0, "btnYellow");
    // The same name is a sprite in Japanese, made from the item's picture, and an image view from
    // the layout in English, so the node's type tells which was used.
    const engine::Node* explain = shop->layerExplain->getChildByName("imgExplain");
    ASSERT_NE(explain, nullptr);
    if (japanese) {
      const auto* sprite = dynamic_cast<const engine::Sprite*>(explain);
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->getPicture()->path(), "data/pic/picUIShop/expCharaYellow.png");
    } else {
      EXPECT_NE(dynamic_cast<const engine::ImageView*>(explain), nullptr);
    }
  }
}

TEST_F(ShopTest, CompletingASetIsAnsweredByItsTrophyInTheSameStep) {
  // Leaves cat 7 as the last one missing. Cat 8 is not in the catalogue and is not needed for the
  // set.
  for (int cat = 1; cat <= 6; ++cat) {
    player().setBuyChara(true, cat);
  }
  player().mCurrentCatfood = priceOf("btnHachiware");
  openShop();
  tapWidget(list(0), "btnNext");
  advance(kUnfoldSeconds);
  chooseItem(0, "btnHachiware");
  pressBuy();
  // No time is advanced after this tap, so the trophy, its band and its fish must all come with
  // the purchase itself.
  tapWidget(*shop->popupBuy, "btnPopupYes");
  EXPECT_TRUE(player().mTrophyFlag[40]) << "ShopCharaAll";
  const engine::Node* band = shop->shopBg->getChildByName("trophyGetBand");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->getLocalZOrder(), SCENEShop::kZPopup);
  ASSERT_NE(band->getChildByName("layoutTrophyGet40"), nullptr);
  const int bonus = pawsprint::Common::getTropyFishBonus(40);
  // The purchase used up the whole balance, so what remains is exactly the trophy's bonus.
  EXPECT_EQ(player().mCurrentCatfood, bonus);
  EXPECT_EQ(fishShown(), std::to_string(bonus)) << "the display shows the trophy's fish too";
  CustomUserDefault::resetInstanceForTesting();
  EXPECT_TRUE(player().mTrophyFlag[40]);
}

TEST_F(ShopTest, BackReturnsToTheTitleOnceAndReleasesThePreview) {
  // Set to true beforehand, so that the check at the end shows that leaving the shop clears it.
  pawsprint::Common::getInstance()->mTitleOpening = true;
  openShop();
  // Copied now, because the shop no longer exists when the file's release is checked.
  const std::string file = shop->loadedArmatureFile;
  tapWidget(*shop->headLayout, "btnPopView");
  // A second press while the curtain is closing must not open a second title.
  tapWidget(*shop->headLayout, "btnPopView");
  // Stops two frames short of the full time to show that the change does not come early; the rest
  // is then advanced.
  advance(kLeaveSeconds - 2 * testing_support::kFrame);
  EXPECT_EQ(titlesOpened, 0);
  advance(2 * testing_support::kFrame);
  frames(1);
  EXPECT_EQ(titlesOpened, 1);
  EXPECT_FALSE(pawsprint::Common::getInstance()->mTitleOpening);
  EXPECT_FALSE(engine::ArmatureDataStore::instance().isRegistered(file));
}

// Every state of the shop in both languages, strict about missing files and widgets, for a new
// player and for one who owns everything with fish near the cap.
class ShopTourTest : public ShopTest, public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(ShopTourTest, EveryTabItemAndPopup) {
  const auto [japanese, veteran] = GetParam();
  setJapanese(japanese);
  if (veteran) {
    // Covers the ids of each kind in full, nine cats, six rides, six pieces of music and three
    // sound packs, including those that the shop does not sell.
    for (int id = 0; id < 9; ++id) {
      player().setBuyChara(true, id);
    }
    for (int id = 0; id < 6; ++id) {
      player().setBuyRide(true, id);
      player().setBuyBgm(true, id);
    }
    for (int id = 0; id < 3; ++id) {
      player().setBuySound(true, id);
    }
    player().mCurrentCatfood = 999'999'990;
  } else {
    player().mCurrentCatfood = 500;
  }
  openShop();
  EXPECT_EQ(fishShown(), std::to_string(player().mCurrentCatfood));
  struct Tab {
    const char* name;
    std::size_t list;
    std::vector<const char*> items;
  };
  const std::vector<Tab> tabs{
      {"btnChara", 0, {"btnWhite", "btnAqua", "btnPink", "btnGreen"}},
      {"btnRide", 1, {"btnPropeller", "btnSkate", "btnSpider", "btnRobo"}},
      {"btnBgm", 2, {"btnBgm01", "btnBgm02", "btnBgm03", "btnBgm04", "btnBgm05", "btnBgm06"}},
      {"btnSound", 3, {"btnSoundNormal", "btnSound8bit", "btnSoundYawaraka"}},
  };
  for (const Tab& tab : tabs) {
    openTab(tab.name);
    for (const char* item : tab.items) {
      SCOPED_TRACE(item);
      chooseItem(tab.list, item);
      // A button's tag is its catalogue index, which is how a tap finds its item.
      EXPECT_EQ(shop->selectedItemIndex, widget(list(tab.list), item).getTag());
      const bool owned = shop->imgBuyMark->isVisible();
      // The owned mark and the buy button exclude each other; one of them is always shown.
      EXPECT_EQ(shop->btnItemBuy->isVisible(), !owned);
      if (veteran) {
        EXPECT_TRUE(owned);
      }
      if (!owned) {
        pressBuy();
        // With 500 fish either form of the popup may appear, depending on the price. Both are left
        // without buying, so the balance at the end must be unchanged.
        pressPopup(popupShows("btnPopupOk") ? "btnPopupOk" : "btnPopupNo");
      }
    }
  }
  openTab("btnChara");
  tapWidget(list(0), "btnNext");
  advance(kUnfoldSeconds);
  // The second page of cats is merely chosen item by item, so that each preview and picture gets
  // loaded once.
  for (const char* item : {"btnYellow", "btnChatora", "btnSabatora", "btnHachiware"}) {
    chooseItem(0, item);
  }
  tapWidget(*shop->headLayout, "btnPopView");
  advance(kLeaveSeconds);
  frames(1);
  EXPECT_EQ(titlesOpened, 1);
  EXPECT_EQ(player().mCurrentCatfood, veteran ? 999'999'990 : 500);
}

// Two flags give four runs: the first is the language, the second the player, new or owning
// everything.
INSTANTIATE_TEST_SUITE_P(LanguagesAndPlayers, ShopTourTest,
                         testing::Combine(testing::Bool(), testing::Bool()));

}  // namespace
