// Buying: the popup asks before the fish are spent (or says there are not enough), the purchase
// pays through the counter helper, marks the item owned, saves, and shows it bought (with the award
// check) once the save holds it.
#include "app/stored_wait.h"
#include "core/common.h"
#include "core/counter.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/ui/widget_search.h"
#include "menu/shop/scene_shop.h"
#include "trophy/trophy_award_popup.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;

constexpr double kPopupFoldSeconds = 0.2;
constexpr const char* kPopupPanel = "layerPopupBg";
// The award popups show in the sky between the shop's title and its fish counter.
constexpr TrophyGetBandPlace kTrophyGetPlace{{850, 1028}, 0.85f};
constexpr std::array<const char*, 5> kPopupWidgets{"btnPopupYes", "btnPopupNo", "btnPopupOk",
                                                   "imgExpShopFish", "imgExpShopFishNG"};

}  // namespace

void SCENEShop::wirePopup(engine::Widget& layout) {
  static constexpr Button kButtons[] = {
      {"btnPopupYes", &SCENEShop::btnactPopupBuy},
      {"btnPopupNo", &SCENEShop::btnactPopupCancel},
      {"btnPopupOk", &SCENEShop::btnactPopupCancel},
  };
  wireButtons(layout, kButtons);
}

void SCENEShop::showPopupWidgets(std::initializer_list<const char*> shown) {
  for (const char* name : kPopupWidgets) {
    if (engine::Widget* widget = engine::searchWidgetByName(*popupBuy, name)) {
      widget->setVisible(false);
    }
  }
  for (const char* name : shown) {
    if (engine::Widget* widget = WidgetUtil::getChildByNameRecursion(popupBuy, name)) {
      widget->setVisible(true);
      widget->setEnabled(true);
    }
  }
}

void SCENEShop::btnactDetailBuy(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || !inputEnabled || !btnItemBuy || !btnItemBuy->isVisible()) {
    return;
  }
  inputEnabled = false;
  SoundBgm::getInstance()->playSoundKettei();
  popupBuy->setVisible(true);
  if (CustomUserDefault::getInstance()->mCurrentCatfood < getIntPay(selectedItemIndex)) {
    showPopupWidgets({"btnPopupOk", "imgExpShopFishNG"});
  } else {
    showPopupWidgets({"btnPopupYes", "btnPopupNo", "imgExpShopFish"});
  }
  if (engine::Node* panel = popupBuy->getChildByName(kPopupPanel)) {
    panel->stopAllActions();
    panel->setScale(1, 0);
    panel->runAction(engine::easeSineOut(engine::scaleTo(kPopupFoldSeconds, 1, 1)));
  }
}

void SCENEShop::btnactPopupBuy(engine::Widget* sender, TouchEventType type) {
  const ShopItem* item = findShopItem(selectedItemIndex);
  if (!touchEnded(type) || !item) {
    return;
  }
  CustomUserDefault& player = *CustomUserDefault::getInstance();
  if (player.mCurrentCatfood < item->price) {
    return;  // the popup offered no Yes for this; never go below zero fish
  }
  sender->setEnabled(false);
  addToCounter(player.mCurrentCatfood, -item->price);
  switch (item->kind) {
    case ShopKind::Chara:
      player.setBuyChara(true, item->number);
      break;
    case ShopKind::Ride:
      player.setBuyRide(true, item->number);
      break;
    case ShopKind::Bgm:
      player.setBuyBgm(true, item->number);
      break;
    case ShopKind::Sound:
      player.setBuySound(true, item->number);
      break;
  }
  player.saveAll();
  // Shown bought only once the save holds it: a page closed a moment later keeps the item.
  whenStored(*this, [this] {
    SoundBgm::getInstance()->playSoundGameFish(0);
    showFish();
    btnItemBuy->setVisible(false);
    btnItemBuy->setEnabled(false);
    if (imgBuyMark) {
      imgBuyMark->setVisible(true);
    }
    // The shop-collection trophies (and any other now due) slide in over the shop; trophy fish
    // reach the display too.
    Common::getInstance()->addLayoutTrophyGet(TrophyGetBand::in(*shopBg, kZPopup, kTrophyGetPlace),
                                              kZPopup);
    showFish();
    closeBuyPopup();
  });
}

void SCENEShop::btnactPopupCancel(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  closeBuyPopup();
}

void SCENEShop::closeBuyPopup() {
  // No button acts during the fold: a second press must not fold it twice.
  for (const char* name : {"btnPopupYes", "btnPopupNo", "btnPopupOk"}) {
    if (engine::Widget* button = engine::searchWidgetByName(*popupBuy, name)) {
      button->setEnabled(false);
    }
  }
  auto done = [this] {
    popupBuy->setVisible(false);
    inputEnabled = true;
  };
  engine::Node* panel = popupBuy->getChildByName(kPopupPanel);
  if (!panel) {
    done();
    return;
  }
  panel->stopAllActions();
  panel->runAction(engine::sequence(engine::easeSineOut(engine::scaleTo(kPopupFoldSeconds, 1, 0)),
                                    engine::call(done)));
}

}  // namespace pawsprint
