/*
 * Builds the shop screen from layout files and keeps the visible list, the selected item and the
 * detail panel in step. A tap on an item, or on a tab whose kind differs from the item shown, goes
 * through selectItem, which moves the marker, remembers the pick for that list and has
 * setDetailInfo refill the panel. init must run first, because the handlers use the widget
 * pointers it collects. inputEnabled gates the browsing handlers, and loadedArmatureFile names the
 * animation file to release before the next preview or on leaving.
 */
#include "menu/shop/scene_shop.h"

#include <algorithm>

#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/ui/layout_loader.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;

constexpr const char* kBackgroundPicture = "data/pic/picUIMain/MainBg.png";
// showPreview adds the preview under this name and finds it by the same name next time, so one
// preview replaces another.
constexpr const char* kPreviewName = "SelectedItem";
constexpr const char* kExplainName = "imgExplain";
// Row i shows labels[i] from getSkillString, so the order here decides which label lands in which
// row.
constexpr std::array<const char*, 4> kSkillRows{"imgUpDown01", "imgUpDown02", "imgUpDown03",
                                                "imgUpDown04"};
constexpr std::array<const char*, 4> kSkillCaptions{"imgPower01", "imgPower02", "imgPower03",
                                                    "imgPower04"};
constexpr double kListWidenSeconds = 0.2;

// Where the layouts sit in `shopBg`: head, lists, detail, fish display.
constexpr engine::Vec2 kHeadPosition{0, 0};
constexpr engine::Vec2 kListPosition{410, 0};
constexpr engine::Vec2 kDetailPosition{820, 0};
constexpr engine::Vec2 kCoinPosition{820, 852};

/// The world position of `node`'s anchor point.
engine::Vec2 worldPositionOf(const engine::Node& node) {
  // A node's position is measured in its parent's space, so the parent does the conversion; a node
  // without a parent has nothing to convert through.
  const engine::Node* parent = node.getParent();
  return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

/// Puts a sprite of `picture`, anchored at (0, 0), in the place and under the name of `holder`'s
/// direct child `name` (a layout widget the first time, the sprite put there later).
void replaceWithSprite(engine::Node& holder, const char* name, const std::string& picture) {
  const engine::Node* old = holder.getChildByName(name);
  // Copied before the removal below, because `old` must not be read once the child is gone. With
  // no such child the sprite goes to (0, 0).
  const engine::Vec2 position = old ? old->getPosition() : engine::Vec2{};
  auto sprite = engine::Sprite::create(picture);
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(position);
  holder.removeChildByName(name, true);
  holder.addChild(std::move(sprite), 0, name);
}

}  // namespace

int SCENEShop::getIntPay(int index) {
  const ShopItem* item = findShopItem(index);
  return item ? item->price : kPriceOutsideCatalogue;
}

int SCENEShop::getCharaAndRideNumber(int index) {
  // A miss also gives 0, the number showPreview uses for the white cat, so the result alone cannot
  // tell the two apart.
  const ShopItem* item = findShopItem(index);
  return item ? item->number : 0;
}

bool SCENEShop::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Shop).className));
  engine::Director::instance().purgeCachedData();
  inputEnabled = true;
  // Must be empty before setDetailInfo below builds the first preview, which fills it in.
  loadedArmatureFile.clear();

  addFrameBands(*this, Screen::Shop);
  auto background = engine::Sprite::create(kBackgroundPicture);
  background->setPosition(1024, 768);
  // The raw pointer is taken before the move hands the sprite to this layer. It has to be set
  // before loadOwnLayout, which hangs each layout under it.
  shopBg = background.get();
  addChild(std::move(background), kTagBackground, kTagBackground);

  headLayout = loadOwnLayout("UIShopItemHead", true, kHeadPosition, kTagHead);
  wireHead(*headLayout);
  for (std::size_t i = 0; i < kShopLists.size(); ++i) {
    const ShopList& list = kShopLists[i];
    engine::Widget* layout = loadOwnLayout(list.layout, true, kListPosition, list.tag);
    // One list shows at a time, starting with the cats; visibleList relies on this to tell which
    // tab is open.
    layout->setVisible(list.kind == ShopKind::Chara);
    itemLists[i] = layout;
    wireList(*layout, list.kind);
    listMarkers[i] = WidgetUtil::getChildByNameRecursion(layout, "imgSelected");
  }
  // The detail widgets have to be found before setDetailInfo below, which skips the ones that are
  // null and would leave the panel unfilled.
  detailLayout = loadOwnLayout("UIShopDetail", true, kDetailPosition, kTagDetail);
  findDetailWidgets(*detailLayout);
  engine::Widget* coin = loadOwnLayout("UIShopCoin", false, kCoinPosition, kTagCoin);
  fishLabel = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(coin, "dlabCoin");

  auto popup = engine::loadLayout(Common::getInstance()->getLayoutPath("UIPopupShop"));
  popupBuy = popup.get();
  popupBuy->setVisible(false);
  wirePopup(*popupBuy);
  shopBg->addChild(std::move(popup), kZPopup, kTagPopupBuy);

  // The opening item is set up by hand instead of through selectItem, which would also move the
  // marker. Disabling the button matches what selectItem does to a chosen item.
  selectedItemButton = WidgetUtil::getChildByNameRecursion(itemLists[0], "btnWhite");
  if (selectedItemButton) {
    selectedItemButton->setEnabled(false);
  }
  setDetailInfo(kFirstItemIndex);
  selectedItemIndex = kFirstItemIndex;
  // Gives each tab something to show on its first visit: the first catalogue entry of its kind, or
  // kFirstItemIndex if the kind has no entry.
  for (std::size_t i = 0; i < kShopLists.size(); ++i) {
    const auto first =
        std::find_if(kShopCatalogue.begin(), kShopCatalogue.end(),
                     [&](const ShopItem& item) { return item.kind == kShopLists[i].kind; });
    pickedInList[i] = first != kShopCatalogue.end() ? first->index : kFirstItemIndex;
  }
  showFish();
  // The cat list's marker stays where the layout puts it (on the white cat).
  for (std::size_t i = 1; i < listMarkers.size(); ++i) {
    if (listMarkers[i]) {
      listMarkers[i]->setVisible(false);
    }
  }
  return true;
}

engine::Widget* SCENEShop::loadOwnLayout(std::string_view name, bool twin, engine::Vec2 position,
                                         int tag) {
  // With `twin` the path comes from Common; without it the name maps straight to a file, so
  // "UIShopCoin" loads data/pic/UIShopCoin.json.
  const std::string path =
      twin ? Common::getInstance()->getLayoutPath(name) : "data/pic/" + std::string(name) + ".json";
  auto layout = engine::loadLayout(path);
  layout->setPosition(position);
  // shopBg takes ownership on the next line; the returned pointer is for access only and lasts as
  // long as the layout stays in the tree.
  engine::Widget* raw = layout.get();
  shopBg->addChild(std::move(layout), kZLayouts, tag);
  return raw;
}

void SCENEShop::wireHead(engine::Widget& layout) {
  wireButton(layout, "btnPopView", &SCENEShop::btnactBack, 1);
  for (const ShopList& list : kShopLists) {
    // Indexed by the numeric value of ShopKind, so the names must stay in the order of its
    // enumerators.
    constexpr std::array<const char*, 4> kTabs{"btnChara", "btnRide", "btnBgm", "btnSound"};
    wireButton(layout, kTabs[static_cast<std::size_t>(list.kind)], &SCENEShop::btnactHead,
               list.tabTag);
  }
  headMarker = WidgetUtil::getChildByNameRecursion(&layout, "imgSelected");
}

void SCENEShop::wireList(engine::Widget& layout, ShopKind kind) {
  for (const ShopItem& item : kShopCatalogue) {
    if (item.kind == kind) {
      // The catalogue index travels as the button's tag; selectItem reads it back to know which
      // item was touched.
      wireButton(layout, std::string(item.button), &SCENEShop::btnactItems, item.index);
    }
  }
  if (kind == ShopKind::Chara) {
    wireButton(layout, "btnNext", &SCENEShop::btnactCharaNextPrev, kTagNextPage);
    wireButton(layout, "btnPrev", &SCENEShop::btnactCharaNextPrev, kTagPrevPage);
  }
}

void SCENEShop::findDetailWidgets(engine::Widget& layout) {
  layerChara = WidgetUtil::getChildByNameRecursion(&layout, "layerChara");
  layerPower = WidgetUtil::getChildByNameRecursion(&layout, "layerPower");
  layerExplain = WidgetUtil::getChildByNameRecursion(&layout, "layerExplain");
  imgFish = WidgetUtil::getChildByNameRecursion(&layout, "imgFish");
  imgBuyMark = WidgetUtil::getChildByNameRecursion(&layout, "imgBuyMark");
  btnItemBuy = wireButton(layout, "btnItemBuy", &SCENEShop::btnactDetailBuy);
  detailPrice = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(&layout, "dlabCoin");
}

void SCENEShop::showFish() {
  // The label does not follow the balance by itself, so this has to be called again whenever
  // mCurrentCatfood changes.
  if (fishLabel) {
    fishLabel->setString(std::to_string(CustomUserDefault::getInstance()->mCurrentCatfood));
  }
}

// ---- Browsing ---------------------------------------------------------------------------------

int SCENEShop::visibleList() const {
  // The position found here also indexes listMarkers and pickedInList, which run parallel to
  // itemLists.
  for (std::size_t i = 0; i < itemLists.size(); ++i) {
    if (itemLists[i] && itemLists[i]->isVisible()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void SCENEShop::btnactHead(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type) || !inputEnabled) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // All lists are hidden first so that visibleList, called inside selectItem, can only find the
  // one shown below.
  for (engine::Widget* list : itemLists) {
    list->setVisible(false);
  }
  if (headMarker) {
    headMarker->setPosition(sender->getPosition());
  }
  for (std::size_t i = 0; i < kShopLists.size(); ++i) {
    if (kShopLists[i].tabTag == sender->getTag()) {
      engine::Widget& list = *itemLists[i];
      list.setVisible(true);
      // The detail shows the tab's own item: its last pick, at first its first item.
      const ShopItem* shown = findShopItem(selectedItemIndex);
      const ShopItem* picked = findShopItem(pickedInList[i]);
      // Touching the tab of the kind already in the detail keeps the selection. Going from cats to
      // rides, the shown item is a cat, so the ride list's last pick is selected instead.
      if (picked && (!shown || shown->kind != kShopLists[i].kind)) {
        if (engine::Widget* button =
                WidgetUtil::getChildByNameRecursion(&list, std::string(picked->button))) {
          selectItem(*button);
        }
      }
      // Squeezed to zero width only after selectItem, which converts the marker's position through
      // the list's transform; at zero x scale that transform could not be inverted.
      list.setScale(0, 1);
      list.runAction(engine::scaleTo(kListWidenSeconds, 1, 1));
    }
  }
}

void SCENEShop::btnactCharaNextPrev(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type) || !inputEnabled) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  engine::Widget& cats = *itemLists[0];
  if (engine::Widget* pages = WidgetUtil::getChildByNameRecursion(&cats, "layerButton")) {
    // Both pages lie in one panel that slides vertically: Next puts it at y 0, Prev back at -1904.
    pages->setPositionY(sender->getTag() == kTagNextPage ? 0 : -kPageOffset);
  }
  cats.setVisible(true);
  cats.setScale(0, 1);
  cats.runAction(engine::scaleTo(kListWidenSeconds, 1, 1));
}

void SCENEShop::btnactItems(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type) || !inputEnabled) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  selectItem(*sender);
}

void SCENEShop::selectItem(engine::Widget& button) {
  const int index = button.getTag();
  // The previous button is enabled before the new one is disabled, so choosing the same button
  // twice still leaves it disabled.
  if (selectedItemButton) {
    selectedItemButton->setEnabled(true);
  }
  // Every list's marker goes off, not just the visible one's, because the selection is shared by
  // the four lists.
  for (engine::Widget* marker : listMarkers) {
    if (marker) {
      marker->setVisible(false);
    }
  }
  if (const int shown = visibleList(); shown >= 0) {
    if (engine::Widget* marker = listMarkers[static_cast<std::size_t>(shown)]) {
      // The marker may lie in another panel than the button (the cat pages): meet in the world.
      marker->setPosition(marker->getParent()->convertToNodeSpace(worldPositionOf(button)));
      marker->setVisible(true);
      pickedInList[static_cast<std::size_t>(shown)] = index;
    }
  }
  button.setEnabled(false);
  setDetailInfo(index);
  selectedItemIndex = index;
  selectedItemButton = &button;
}

// ---- The detail panel -------------------------------------------------------------------------

void SCENEShop::setDetailInfo(int index) {
  const ShopItem* item = findShopItem(index);
  if (!item) {
    engine::log(engine::LogLevel::Warning, "shop",
                "catalogue index " + std::to_string(index) + " is not on sale; detail unchanged");
    return;
  }
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  bool owned = false;
  // Ownership is kept per kind and looked up by the item's number within that kind, not by its
  // catalogue index.
  switch (item->kind) {
    case ShopKind::Chara:
      owned = player.getBuyChara(item->number);
      break;
    case ShopKind::Ride:
      owned = player.getBuyRide(item->number);
      break;
    case ShopKind::Bgm:
      owned = player.getBuyBgm(item->number);
      break;
    case ShopKind::Sound:
      owned = player.getBuySound(item->number);
      break;
  }
  if (btnItemBuy) {
    btnItemBuy->setVisible(!owned);
    btnItemBuy->setEnabled(!owned);
  }
  if (imgBuyMark) {
    imgBuyMark->setVisible(owned);
  }
  fillSkillRows(*item);
  showExplanation(*item);
  showPreview(*item);
  if (detailPrice) {
    detailPrice->setString(std::to_string(getIntPay(index)));
  }
  if (imgFish) {
    imgFish->setVisible(true);
  }
}

// Shows one item's skill labels in the four rows. Music and sound skip the lookup, so their labels
// stay empty and the rows, captions and "none" picture are all hidden.
void SCENEShop::fillSkillRows(const ShopItem& item) {
  if (!layerPower) {
    return;
  }
  Common& common = *Common::getInstance();
  Common::SkillLabels labels{};
  if (item.kind == ShopKind::Chara || item.kind == ShopKind::Ride) {
    Common::SkillPowers powers{};
    // The item's own contribution: the cat alone, or the ride alone.
    Common::getSkillParameter(powers, item.kind == ShopKind::Chara ? item.number : -1,
                              item.kind == ShopKind::Ride ? item.number : -1);
    labels = common.getSkillString(powers);
  }
  for (std::size_t i = 0; i < kSkillRows.size(); ++i) {
    engine::Node* row = layerPower->getChildByName(kSkillRows[i]);
    if (!row) {
      continue;
    }
    // An empty row is hidden, not removed, since its position is needed when a later item fills
    // it. That item's fresh sprite starts visible, which brings the row back.
    if (labels[i].empty()) {
      row->setVisible(false);
    } else {
      replaceWithSprite(*layerPower, kSkillRows[i], labels[i]);
    }
  }
  const bool captions = item.kind == ShopKind::Chara || item.kind == ShopKind::Ride;
  for (const char* caption : kSkillCaptions) {
    if (engine::Node* node = layerPower->getChildByName(caption)) {
      node->setVisible(captions);
    }
  }
  // A cat or ride that adds no power says so instead of leaving its column empty.
  if (engine::Node* none = layerPower->getChildByName("imgPowerNone")) {
    // The captions test is needed because music and sound also have four empty labels, yet must
    // not claim to add no power.
    none->setVisible(captions &&
                     std::all_of(labels.begin(), labels.end(),
                                 [](const std::string& label) { return label.empty(); }));
  }
}

void SCENEShop::showExplanation(const ShopItem& item) {
  // The English detail shows one explanation for every item.
  if (layerExplain && Common::getInstance()->mLanguageJp) {
    replaceWithSprite(*layerExplain, kExplainName, std::string(item.explanation));
  }
}

void SCENEShop::showPreview(const ShopItem& item) {
  if (!layerChara) {
    return;
  }
  engine::ArmatureDataStore& armatures = engine::ArmatureDataStore::instance();
  // The old preview leaves the stage before its armature file is released, so no node still uses
  // the data. After a music or sound pack the file name is empty and there is nothing to release.
  if (layerChara->getChildByName(kPreviewName)) {
    layerChara->removeChildByName(kPreviewName, true);
    if (!loadedArmatureFile.empty()) {
      armatures.removeArmatureFile(loadedArmatureFile);
    }
  }
  const engine::Size stage = layerChara->getContentSize();
  const engine::Vec2 centre{stage.width / 2, stage.height / 2};
  Common& common = *Common::getInstance();
  if (item.kind == ShopKind::Chara || item.kind == ShopKind::Ride) {
    // A cat runs on foot; a ride is carried by the white cat.
    const int cat = item.kind == ShopKind::Chara ? item.number : 0;
    // Ride 0 means on foot. Ride 2 therefore gives the pair (0, 2), and cat 3 gives (3, 0).
    const int ride = item.kind == ShopKind::Ride ? item.number : 0;
    loadedArmatureFile = common.getCharaArmatureFile(cat, ride);
    // The file has to be in the store before the armature is created from it. The armature name
    // depends on the ride alone, so two cats on foot share it and differ only by file.
    armatures.addArmatureFile(loadedArmatureFile);
    auto preview = engine::Armature::create(common.getStrRidePath(ride));
    preview->setPosition(centre);
    preview->play("Run");
    layerChara->addChild(std::move(preview), 0, kPreviewName);
    return;
  }
  const std::string picture = item.kind == ShopKind::Bgm ? common.getStrBgmPath(item.number)
                                                         : common.getStrSoundPath(item.number);
  auto pack = engine::Sprite::create(picture);
  pack->setPosition(centre);
  layerChara->addChild(std::move(pack), 0, kPreviewName);
  // A pack has no armature file. Without this, the name of the one released above would remain and
  // be released again at the next change or on leaving.
  loadedArmatureFile.clear();
}

// ---- Leaving ----------------------------------------------------------------------------------

void SCENEShop::btnactBack(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || !inputEnabled) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // Only starts the curtain; the screen change itself waits for onCurtainClosed.
  pushViewStart();
}

void SCENEShop::onCurtainClosing() {
  inputEnabled = false;  // a second press during the curtain must not start a second one
}

void SCENEShop::onCurtainClosed() {
  if (!loadedArmatureFile.empty()) {
    engine::ArmatureDataStore::instance().removeArmatureFile(loadedArmatureFile);
    // Cleared so that showPreview below, if the shop stays open, does not release the same file a
    // second time.
    loadedArmatureFile.clear();
  }
  Common::getInstance()->mTitleOpening = false;
  if (auto title = makeScreenScene(Screen::Main)) {
    replaceScreen(std::move(title));
    return;
  }
  // No title in this build: open the shop again rather than stay covered.
  engine::log(engine::LogLevel::Warning, "shop",
              "the title is not registered; staying in the shop");
  // The preview's file was released above, so the preview is rebuilt, which loads the file again.
  if (const ShopItem* item = findShopItem(selectedItemIndex)) {
    showPreview(*item);
  }
  // Undoes onCurtainClosing; otherwise the reopened shop would ignore the tabs, the items and the
  // back button.
  inputEnabled = true;
  pushViewEnd();
}

}  // namespace pawsprint
