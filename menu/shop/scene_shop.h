// The shop: four tabs switch between the cat, ride, music and sound lists; touching an item shows
// it in the detail panel (a running preview or the pack's picture, its explanation, skill powers,
// price and whether it is owned); the buy button asks for confirmation and, with enough fish, pays,
// marks the item owned, saves and runs the trophy award check. Every layout hangs under `shopBg`.
//
// scene_shop.cpp: construction, curtains, tabs, pages, choosing an item, the detail panel, leaving.
// scene_shop_buy.cpp: the buy popup and the purchase.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/screen_layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget.h"
#include "menu/shop/shop_catalogue.h"

namespace pawsprint {

class SCENEShop : public ScreenLayer<SCENEShop, Screen::Shop> {
 public:
  /// Tag (and z-order) of `shopBg` in the screen layer.
  static constexpr int kTagBackground = 1;
  // Tags of the children of `shopBg` besides the lists (whose tags are in kShopLists).
  static constexpr int kTagCoin = 2;
  static constexpr int kTagDetail = 3;
  static constexpr int kTagHead = 6;
  static constexpr int kTagPopupBuy = 11;
  static constexpr int kZLayouts = 2;
  /// The buy popup and the trophy award popups lie above the layouts.
  static constexpr int kZPopup = 4;
  // Tags of the cat list's page buttons.
  static constexpr int kTagNextPage = 33;
  static constexpr int kTagPrevPage = 34;
  /// Height of a page of the cat list: `layerButton` sits at -kPageOffset on the first page.
  static constexpr float kPageOffset = 1904;
  /// Catalogue index shown when the shop opens (the white cat).
  static constexpr int kFirstItemIndex = 7;

  bool init() override;

  /// The price of catalogue index `index` in fish; kPriceOutsideCatalogue outside the catalogue.
  static int getIntPay(int index);
  /// The cat, ride, music or sound number of catalogue index `index`; 0 outside the catalogue.
  static int getCharaAndRideNumber(int index);

  /// Fills the detail panel for catalogue index `index`: owned mark or buy button, skill rows,
  /// explanation (Japanese), preview and price. An index outside the catalogue changes nothing.
  void setDetailInfo(int index);

  // ---- Buttons (act on touch-ended only; the browsing ones only while inputEnabled) ------------
  void btnactBack(engine::Widget* sender, engine::TouchEventType type);
  /// A head tab: shows the list of the tab's tag (2 cats, 3 rides, 4 music, 5 sound).
  void btnactHead(engine::Widget* sender, engine::TouchEventType type);
  /// An item of a list: its tag is the catalogue index.
  void btnactItems(engine::Widget* sender, engine::TouchEventType type);
  /// The cat list's page buttons (tags 33 and 34).
  void btnactCharaNextPrev(engine::Widget* sender, engine::TouchEventType type);
  /// Opens the buy popup: Yes and No with enough fish, else only Ok.
  void btnactDetailBuy(engine::Widget* sender, engine::TouchEventType type);
  /// Yes: pays, marks the item owned, saves, runs the award check and closes the popup.
  void btnactPopupBuy(engine::Widget* sender, engine::TouchEventType type);
  /// No or Ok: closes the popup, nothing else changes.
  void btnactPopupCancel(engine::Widget* sender, engine::TouchEventType type);

  engine::Sprite* shopBg = nullptr;              // parent of every layout
  std::array<engine::Widget*, 4> itemLists{};    // in the order of kShopLists
  engine::Widget* headLayout = nullptr;          // the tabs
  engine::Widget* detailLayout = nullptr;        // the detail panel
  engine::Widget* popupBuy = nullptr;            // built once, shown and hidden
  engine::Widget* layerChara = nullptr;          // the preview stage of the detail
  engine::Widget* layerPower = nullptr;          // skill captions and rows
  engine::Widget* layerExplain = nullptr;        // holds the explanation picture
  engine::Widget* imgFish = nullptr;             // the fish beside the price
  engine::Widget* imgBuyMark = nullptr;          // the owned mark
  engine::Widget* btnItemBuy = nullptr;          // the buy button
  engine::DigitLabel* detailPrice = nullptr;     // `dlabCoin` of the detail: the price
  engine::DigitLabel* fishLabel = nullptr;       // `dlabCoin` of the fish display
  engine::Widget* headMarker = nullptr;          // `imgSelected` of the head
  std::array<engine::Widget*, 4> listMarkers{};  // `imgSelected` of each list
  engine::Widget* selectedItemButton = nullptr;  // disabled while its item is shown
  int selectedItemIndex = kFirstItemIndex;       // catalogue index in the detail
  std::array<int, 4> pickedInList{};             // each list's last pick (first item at start)
  bool inputEnabled = true;                      // false while the popup is open or leaving
  std::string loadedArmatureFile;                // preview's armature file; empty when none

 protected:
  /// The shop takes no more input once its closing curtain starts.
  void onCurtainClosing() override;
  /// Releases the preview's animation file and opens the title.
  void onCurtainClosed() override;

 private:
  engine::Widget* loadOwnLayout(std::string_view name, bool twin, engine::Vec2 position, int tag);
  void wireHead(engine::Widget& layout);
  void wireList(engine::Widget& layout, ShopKind kind);
  void findDetailWidgets(engine::Widget& layout);
  void wirePopup(engine::Widget& layout);
  /// The visible list's index in kShopLists, or -1 when none shows.
  int visibleList() const;
  /// Shows `button`'s item in the detail, marks it in the visible list and disables it.
  void selectItem(engine::Widget& button);
  void showFish();
  void fillSkillRows(const ShopItem& item);
  void showExplanation(const ShopItem& item);
  void showPreview(const ShopItem& item);
  /// Folds the popup up; at the end it is hidden and browsing resumes.
  void closeBuyPopup();
  /// Shows exactly the popup's widgets in `shown` (buttons enabled), hides the other ones.
  void showPopupWidgets(std::initializer_list<const char*> shown);
};

}  // namespace pawsprint
