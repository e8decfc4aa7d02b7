/*
 * Builds the title screen once and then lets the curtain drive it. init hangs four layouts under
 * menuBg and fills the equipment panel from the player's stored choice. Once the curtain is open,
 * either the title animation runs and ends in animendMoveTitle, or the bonuses are checked at
 * once. A button that leaves stores its tag in transitionTag and starts the closing curtain; when
 * that has closed, onCurtainClosed unloads, saves and has openNextScreen look the tag up again.
 * The layout pointers are non-owning views into the tree under menuBg.
 */
#include "menu/scene_main.h"

#include <cstddef>

#include "app/data_wait.h"
#include "app/popup.h"
#include "app/screen_data.h"
#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/native_lobi.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget_search.h"
#include "menu/title_widgets.h"
#include "trophy/trophy_list.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;

constexpr const char* kBackgroundPicture = "data/pic/picUIMain/MainBg.png";

// The title animation: the right cat at once, the left one 0.2 s later, then the logo drops.
constexpr double kCatSlideSeconds = 0.5;
// Counted from the start, the right cat moves from 0 to 0.5 s, the left one from 0.2 to 0.7 s, and
// the logo falls from 0.7 to 1.2 s, when the menu appears.
constexpr double kSecondCatDelaySeconds = 0.2;
constexpr double kLogoDelaySeconds = 0.7;
constexpr double kLogoDropSeconds = 0.5;
constexpr double kLogoSettleSeconds = 0.3;
constexpr engine::Vec2 kLogoStart{1024, 1500};
constexpr engine::Vec2 kLogoLanded{1024, 750};

std::shared_ptr<engine::Widget> loadTitleLayout(std::string_view name) {
  auto layout = engine::loadLayout(Common::getInstance()->getLayoutPath(name));
  layout->setPosition(0, 0);
  return layout;
}

}  // namespace

bool SCENEMain::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Main).className));
  engine::Director::instance().purgeCachedData();

  Common& common = *Common::getInstance();
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  titleAnimationPending = common.mTitleOpening;
  equipChara = player.mSelectedCat;
  equipRide = player.mSelectedRide;
  equipBgm = player.mSelectedBgm;
  equipSound = player.mSelectedSound;
  common.mSecretMode = false;  // every visit starts in the normal variant

  SoundBgm::getInstance()->loadSoundMain(true);
  loadedArmatureFile.clear();

  addFrameBands(*this, Screen::Main);

  auto background = engine::Sprite::create(kBackgroundPicture);
  background->setPosition(1024, 768);
  // Taken before ownership moves to the layer at the end of init; the sprite itself stays where it
  // is, so the pointer remains good.
  menuBg = background.get();

  auto modeSelectLayout = loadTitleLayout("UIMainModeSelect");
  modeSelectLayout->setVisible(!titleAnimationPending);
  wireModeSelect(*modeSelectLayout);
  menuBg->addChild(std::move(modeSelectLayout), kTagModeSelect, kTagModeSelect);

  auto difficultLayout = loadTitleLayout("UIMainGameDifficult");
  difficultLayout->setVisible(false);
  wireDifficult(*difficultLayout);
  layoutDifficult = difficultLayout.get();
  menuBg->addChild(std::move(difficultLayout), kTagDifficult, kTagDifficult);

  auto equipLayout = loadTitleLayout("UIMainEquip");
  equipLayout->setVisible(false);
  wireEquip(*equipLayout);
  layoutEquip = equipLayout.get();
  menuBg->addChild(std::move(equipLayout), kTagEquip, kTagEquip);

  // Added last but drawn lowest: each tag doubles as the z-order, so the cats and logo at 2 lie
  // under the panels at 3, 4 and 5.
  auto objectLayout = loadTitleLayout("UIMainObject");
  objectLayout->setVisible(!titleAnimationPending);
  layoutObject = objectLayout.get();
  menuBg->addChild(std::move(objectLayout), kTagObject, kTagObject);

  addChild(std::move(background), kTagBackground, kTagBackground);

  changeCharaEquipArm();
  changeBgmEquipPng();
  changeSoundEquipPng();
  return true;
}

void SCENEMain::wireModeSelect(engine::Widget& layout) {
  // The numbers are tags that btnactScreenTransition reads back to find the screen; btnGameStart
  // needs none, as it opens the equipment panel instead.
  static constexpr Button kButtons[] = {
      {"btnGameStart", &SCENEMain::btnactEquip},
      {"btnStory", &SCENEMain::btnactScreenTransition, 9},
      {"btnShop", &SCENEMain::btnactScreenTransition, 4},
      {"btnOption", &SCENEMain::btnactScreenTransition, 5},
      {"btnTwitter", &SCENEMain::btnactTwitter},
      {"btnFacebook", &SCENEMain::btnactFacebook},
      {"btnRanking", &SCENEMain::btnactRanking},
      {"btnTrophy", &SCENEMain::btnactTrophy},
  };
  wireButtons(layout, kButtons);
  if (engine::Widget* bubble = WidgetUtil::getChildByNameRecursion(&layout, "imgFukidashi")) {
    bubble->setVisible(!CustomUserDefault::getInstance()->getAdvertiseBonus());
  }
}

engine::Widget* SCENEMain::modeSelect() const {
  return menuBg ? menuBg->getChildByTag<engine::Widget>(kTagModeSelect) : nullptr;
}

void SCENEMain::onEnter() {
  // Must precede the base call, which opens the curtain: onCurtainOpened branches on this flag.
  titleAnimationPending = Common::getInstance()->mTitleOpening;
  ScreenLayer::onEnter();
}

void SCENEMain::onCurtainOpening() {
  SoundBgm::getInstance()->playBgmTitle();
}

void SCENEMain::onCurtainOpened() {
  // The animation's end checks the login bonus itself, so this path returns early. A pending
  // review request is left untouched and waits for a visit without the animation.
  if (titleAnimationPending) {
    startTitleAnimation();
    return;
  }
  checkLoginBonus();
  Common& common = *Common::getInstance();
  if (common.mReviewPopupPending) {
    common.mReviewPopupPending = false;
    openReviewPopup();
  }
}

void SCENEMain::startTitleAnimation() {
  SoundBgm::getInstance()->loadSoundPeya();
  layoutObject->setVisible(true);
  engine::Widget* rightCat = WidgetUtil::getChildByNameRecursion(layoutObject, "Neko01");
  engine::Widget* leftCat = WidgetUtil::getChildByNameRecursion(layoutObject, "Neko02");
  engine::Widget* logo = WidgetUtil::getChildByNameRecursion(layoutObject, "Title");
  // Each cat starts just outside its edge of the 2048-wide stage. With a width of 600, the left
  // cat goes from x = -600 to 0, and the right one, anchored at its right corner, from 2648 to
  // 2048.
  if (leftCat) {
    leftCat->setAnchorPoint({0, 0});
    leftCat->setPosition(-leftCat->getContentSize().width, 0);
    leftCat->runAction(
        engine::sequence(engine::delay(kSecondCatDelaySeconds),
                         engine::easeSineOut(engine::moveTo(kCatSlideSeconds, {0, 0}))));
  }
  if (rightCat) {
    rightCat->setAnchorPoint({1, 0});
    rightCat->setPosition(rightCat->getContentSize().width + 2048, 0);
    rightCat->runAction(engine::easeSineOut(engine::moveTo(kCatSlideSeconds, {2048, 0})));
  }
  if (!logo) {
    animendMoveTitle();  // a broken layout must not keep the menu hidden for good
    return;
  }
  logo->setPosition(kLogoStart);
  logo->runAction(engine::sequence(
      engine::delay(kLogoDelaySeconds),
      engine::easeSineOut(engine::moveTo(kLogoDropSeconds, kLogoLanded)),
      engine::call([this] { animendMoveTitle(); }), engine::delay(kLogoSettleSeconds)));
}

void SCENEMain::animendMoveTitle() {
  SoundBgm::getInstance()->playSoundPeya();
  if (engine::Widget* menu = modeSelect()) {
    menu->setVisible(true);
  }
  // The member ends the wait on this screen; the flag in Common makes later title screens skip the
  // animation.
  titleAnimationPending = false;
  Common::getInstance()->mTitleOpening = false;
  checkLoginBonus();
}

void SCENEMain::btnactScreenTransition(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  // Kept in a field because the screen opens only after the curtain has closed. A tag without a
  // table row gets the confirm sound here and the warning in openNextScreen.
  transitionTag = sender->getTag();
  const title_tables::NextScreen* next = title_tables::nextScreenOf(transitionTag);
  SoundBgm& sound = *SoundBgm::getInstance();
  if (next && next->stopsMusic) {
    sound.playSoundRunStart();
    sound.stopBgm();
  } else {
    sound.playSoundKettei();
  }
  pushViewStart();
}

void SCENEMain::onCurtainClosing() {
  addTouchBlocker(*this);
}

void SCENEMain::onCurtainClosed() {
  removeTouchBlocker(*this);
  SoundBgm::getInstance()->loadSoundMain(false);
  if (!loadedArmatureFile.empty()) {
    engine::ArmatureDataStore::instance().removeArmatureFile(loadedArmatureFile);
    loadedArmatureFile.clear();
  }
  // Stores the equipment too, which the panel's change methods have so far set only in memory.
  CustomUserDefault::getInstance()->saveAll();
  openNextScreen();
}

void SCENEMain::openNextScreen() {
  const title_tables::NextScreen* next = title_tables::nextScreenOf(transitionTag);
  // Set before the next screen is made, so that it can read the new value. A negative difficulty
  // leaves the current one alone.
  if (next && next->difficulty >= 0) {
    Common::getInstance()->mDifficulty = next->difficulty;
  }
  if (auto scene = next ? makeScreenScene(next->screen) : nullptr) {
    replaceScreen(std::move(scene));
    return;
  }
  // A screen this build does not have: the title opens again rather than stay covered.
  engine::log(engine::LogLevel::Warning, "title",
              "button tag " + std::to_string(transitionTag) +
                  " leads to a screen that is not registered; staying on the title");
  pushViewEnd();
}

void SCENEMain::btnactRanking(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  NativeLobi::sendPlayerBoards(*CustomUserDefault::getInstance());
  NativeLobi::showRankingLobi();
}

void SCENEMain::btnactTrophy(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || menuBg->getChildByTag(kTagTrophyList)) {
    return;
  }
  // Plays the confirm sound, fills a fresh list and places it at (0, 0), once its pictures are in.
  whenDataInPlace(*this, kTrophyListParts, [this] {
    // Checked again because this may run later than the press, when another press has already
    // opened the list.
    if (menuBg->getChildByTag(kTagTrophyList)) {
      return;
    }
    openTrophyList(*menuBg, kZTrophy, [this](engine::Widget* sender, TouchEventType phase) {
      btnactTrophyBack(sender, phase);
    });
  });
}

void SCENEMain::btnactTrophyBack(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    closeTrophyList(*menuBg);  // with the confirm sound
  }
}

std::function<void()> SCENEMain::popupPress(int tag, const char* button, Handler handler) {
  // Popup and button are looked up at press time, so a press after the popup has gone does nothing
  // instead of using a dead pointer. The name is kept as a bare pointer and must outlive the
  // popup, as a literal does. Passing Ended satisfies the handler's own touch check.
  return [this, tag, button, handler] {
    engine::Node* popup = menuBg->getChildByTag(tag);
    if (engine::Widget* pressed = popup ? engine::searchWidgetByName(*popup, button) : nullptr) {
      (this->*handler)(pressed, TouchEventType::Ended);
    }
  };
}

}  // namespace pawsprint
