// The title's equipment and difficulty panels: sliding in and out, stepping through the owned
// cats, rides, music and sound packs with a live preview, the best distances and the secret
// variant.
#include <algorithm>

#include "app/popup.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"
#include "menu/owned_item_cycle.h"
#include "menu/popup_fold.h"
#include "menu/scene_main.h"
#include "menu/title_widgets.h"
#include "trophy/trophy_award_popup.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;
using title_tables::EquipKind;

constexpr double kSlideSeconds = 0.3;
// Positions of the sliding panels inside their layouts: on show, and off either side.
constexpr engine::Vec2 kPanelShown{174, 100};
// Panels move rightwards on the way to a run and leftwards on the way back: the equipment panel
// leaves for x = 2200 while going on, and the difficulty panel then enters from -1800. Going back
// plays the same path in reverse.
constexpr engine::Vec2 kPanelOffLeft{-1800, 100};
constexpr engine::Vec2 kPanelOffRight{2200, 100};

constexpr const char* kEquipPanel = "layerEquipBg";
// The award popups show in the difficulty panel between its title band and its buttons.
constexpr TrophyGetBandPlace kTrophyGetPlace{{472, 975}, 0.85f};
constexpr const char* kDifficultPanel = "layerDifficultBg";
constexpr const char* kPreviewName = "SelectedItem";
// Row i shows label i of Common::getSkillString, so this list needs at least as many names as
// there are labels.
constexpr const char* kSkillRows[] = {"imgUpDown01", "imgUpDown02", "imgUpDown03", "imgUpDown04"};
constexpr float kBgmDiskScale = 0.565f;
constexpr float kSoundIconScale = 0.65f;
constexpr float kPreviewDrop = 20;  // the running cat stands a little below the stage's centre

}  // namespace

void SCENEMain::wireEquip(engine::Widget& layout) {
  static constexpr Button kButtons[] = {
      {"btnBack", &SCENEMain::btnactEqBack},
      {"btnGameModeOn", &SCENEMain::btnactEqNext},
  };
  wireButtons(layout, kButtons);
  struct Arrow {
    const char* name;
    EquipKind kind;
    bool left;
    Handler handler;
  };
  constexpr Arrow kArrows[] = {
      {"btnCharaLeft", EquipKind::Chara, true, &SCENEMain::btnactEqSelectChara},
      {"btnCharaRight", EquipKind::Chara, false, &SCENEMain::btnactEqSelectChara},
      {"btnRideLeft", EquipKind::Ride, true, &SCENEMain::btnactEqSelectRide},
      {"btnRideRight", EquipKind::Ride, false, &SCENEMain::btnactEqSelectRide},
      {"btnBgmLeft", EquipKind::Bgm, true, &SCENEMain::btnactEqSelectBgm},
      {"btnBgmRight", EquipKind::Bgm, false, &SCENEMain::btnactEqSelectBgm},
      {"btnSoundLeft", EquipKind::Sound, true, &SCENEMain::btnactEqSelectSound},
      {"btnSoundRight", EquipKind::Sound, false, &SCENEMain::btnactEqSelectSound},
  };
  // The tags come from the same table row that selectOwnedItem compares against, so a changed tag
  // cannot turn an arrow's direction round.
  for (const Arrow& arrow : kArrows) {
    const title_tables::EquipRow& row = title_tables::equipRowOf(arrow.kind);
    wireButton(layout, arrow.name, arrow.handler, arrow.left ? row.leftTag : row.rightTag);
  }
}

void SCENEMain::wireDifficult(engine::Widget& layout) {
  // The numbered buttons leave the title straight from this panel, through the same handler and
  // tag lookup as the menu buttons.
  static constexpr Button kButtons[] = {
      {"btnBack", &SCENEMain::btnactDifBack},
      {"btnEasy", &SCENEMain::btnactScreenTransition, 1},
      {"btnNormal", &SCENEMain::btnactScreenTransition, 2},
      {"btnHard", &SCENEMain::btnactScreenTransition, 3},
      {"btnTutorial", &SCENEMain::btnactScreenTransition, 8},
      {"btnSecret", &SCENEMain::btnactDifSecret},
  };
  wireButtons(layout, kButtons);
  // Matches init, which has just switched the secret variant off; btnactPopupSecretYes swaps the
  // two layers later.
  setVisibleByName(layout, "layerHighScoreSecret", false);
  fillBestDistances(layout);
}

void SCENEMain::fillBestDistances(engine::Widget& layout) const {
  struct Label {
    const char* name;
    bool secret;
    int difficulty;
  };
  constexpr Label kLabels[] = {
      {"dlabMeterEasy", false, 0},        {"dlabMeterNormal", false, 1},
      {"dlabMeterHard", false, 2},        {"dlabMeterEasySecret", true, 0},
      {"dlabMeterNormalSecret", true, 1}, {"dlabMeterHardSecret", true, 2},
  };
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  for (const Label& label : kLabels) {
    // Both sets are filled once, the hidden one too, so switching the variant only changes
    // visibility. For example, dlabMeterHardSecret shows mMaxMeterSecret[2]. A label the layout
    // lacks is skipped.
    if (auto* digits = engine::findWidgetByName<engine::DigitLabel>(layout, label.name)) {
      const auto& best = label.secret ? player.mMaxMeterSecret : player.mMaxMeter;
      digits->setString(std::to_string(best[static_cast<std::size_t>(label.difficulty)]));
    }
  }
}

// ---- Panel slides -----------------------------------------------------------------------------

bool SCENEMain::panelSliding() const {
  // A panel counts as sliding while it has a running action of its own. Both are checked, since
  // one sliding in must block the buttons as much as one sliding out. An endless action added to
  // either panel would therefore block them for good.
  for (const auto& [layout, name] :
       {std::pair{layoutEquip, kEquipPanel}, std::pair{layoutDifficult, kDifficultPanel}}) {
    if (const engine::Widget* panel = WidgetUtil::getChildByNameRecursion(layout, name);
        panel && panel->getNumberOfRunningActions() > 0) {
      return true;
    }
  }
  return false;
}

void SCENEMain::slidePanel(engine::Widget& layout, const char* panelName, engine::Vec2 from,
                           engine::Vec2 to, void (SCENEMain::*then)()) {
  engine::Widget* panel = WidgetUtil::getChildByNameRecursion(&layout, panelName);
  if (!panel) {
    if (then) {
      (this->*then)();  // a broken layout still leads on
    }
    return;
  }
  // The start is set explicitly because the panel may have been left on the other side by its last
  // slide. The follow-up runs after the move in the same sequence, so it finds the panel already
  // at its target.
  panel->setPosition(from);
  if (then) {
    panel->runAction(engine::sequence(engine::easeSineOut(engine::moveTo(kSlideSeconds, to)),
                                      engine::call([this, then] { (this->*then)(); })));
  } else {
    panel->runAction(engine::easeSineOut(engine::moveTo(kSlideSeconds, to)));
  }
}

void SCENEMain::btnactEquip(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || panelSliding()) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  bgmPreviewPlaying = false;
  // Shown before the slide, while the panel is still off screen. The mode select stays visible
  // beneath it.
  layoutEquip->setVisible(true);
  slidePanel(*layoutEquip, kEquipPanel, kPanelOffLeft, kPanelShown, nullptr);
}

void SCENEMain::endBgmPreview() {
  // Without this test, each Back or Next would restart the title music even when no pack had been
  // previewed.
  if (bgmPreviewPlaying) {
    SoundBgm& sound = *SoundBgm::getInstance();
    sound.stopBgm();
    sound.playBgmTitle();
  }
  bgmPreviewPlaying = false;
}

void SCENEMain::btnactEqBack(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || panelSliding()) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // Only the music is put back. The chosen items stay equipped, because each arrow press has
  // already written them to the player data.
  endBgmPreview();
  slidePanel(*layoutEquip, kEquipPanel, kPanelShown, kPanelOffLeft, &SCENEMain::animendEquipBack);
}

void SCENEMain::animendEquipBack() {
  layoutEquip->setVisible(false);
}

void SCENEMain::btnactEqNext(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || panelSliding()) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  endBgmPreview();
  slidePanel(*layoutEquip, kEquipPanel, kPanelShown, kPanelOffRight, &SCENEMain::animendEquipNext);
}

void SCENEMain::animendEquipNext() {
  layoutEquip->setVisible(false);
  layoutDifficult->setVisible(true);
  slidePanel(*layoutDifficult, kDifficultPanel, kPanelOffLeft, kPanelShown, nullptr);
}

void SCENEMain::btnactDifBack(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || panelSliding()) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // No preview can be playing here: the way to this panel leads through btnactEqNext, which ended
  // it.
  slidePanel(*layoutDifficult, kDifficultPanel, kPanelShown, kPanelOffLeft,
             &SCENEMain::animendDifBack);
}

void SCENEMain::animendDifBack() {
  layoutDifficult->setVisible(false);
  layoutEquip->setVisible(true);
  slidePanel(*layoutEquip, kEquipPanel, kPanelOffRight, kPanelShown, nullptr);
}

// ---- Choosing the equipment -------------------------------------------------------------------

int& SCENEMain::equipped(EquipKind kind) {
  // Returns a reference to the field, so selectOwnedItem can write through it. Sound leaves the
  // switch for the final return, which gives every path a value.
  switch (kind) {
    case EquipKind::Chara:
      return equipChara;
    case EquipKind::Ride:
      return equipRide;
    case EquipKind::Bgm:
      return equipBgm;
    case EquipKind::Sound:
      break;
  }
  return equipSound;
}

bool SCENEMain::owns(EquipKind kind, int item) const {
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  switch (kind) {
    case EquipKind::Chara:
      return player.getBuyChara(item);
    case EquipKind::Ride:
      return player.getBuyRide(item);
    case EquipKind::Bgm:
      return player.getBuyBgm(item);
    case EquipKind::Sound:
      break;
  }
  return player.getBuySound(item);
}

void SCENEMain::selectOwnedItem(EquipKind kind, const engine::Widget& sender) {
  const title_tables::EquipRow& row = title_tables::equipRowOf(kind);
  SoundBgm& sound = *SoundBgm::getInstance();
  if (row.clicks) {
    sound.playSoundKettei();
  }
  const int step = sender.getTag() == row.leftTag ? -1 : 1;
  // Searches onwards from the item on show. With five items, of which 0 and 3 are owned, the right
  // arrow at 3 passes over 4 and wraps to 0; the left arrow at 0 wraps to 4, passes over it and
  // stops at 3.
  const std::optional<int> next = stepToOwnedItem(
      equipped(kind), step, row.count, [this, kind](int item) { return owns(kind, item); });
  // The click has already sounded, but the display, the music and the stored choice stay as they
  // were.
  if (!next) {
    return;  // nothing else owned
  }
  // Written first, because the change methods below take the new item from these fields.
  equipped(kind) = *next;
  switch (kind) {
    case EquipKind::Chara:
    case EquipKind::Ride:
      // Cat and ride share one method because the armature file and the skill rows depend on the
      // pair.
      changeCharaEquipArm();
      break;
    case EquipKind::Bgm:
      changeBgmEquipPng();
      // The running music, whether the title's or an earlier preview, stops before the new pack
      // starts. The flag then tells endBgmPreview to bring the title music back.
      sound.stopBgm();
      sound.playBgmGame(equipBgm);
      bgmPreviewPlaying = true;
      break;
    case EquipKind::Sound:
      changeSoundEquipPng();
      sound.playSoundGameJump(equipSound);
      break;
  }
}

void SCENEMain::btnactEqSelectChara(engine::Widget* sender, TouchEventType type) {
  if (touchEnded(type)) {
    selectOwnedItem(EquipKind::Chara, *sender);
  }
}

void SCENEMain::btnactEqSelectRide(engine::Widget* sender, TouchEventType type) {
  if (touchEnded(type)) {
    selectOwnedItem(EquipKind::Ride, *sender);
  }
}

void SCENEMain::btnactEqSelectBgm(engine::Widget* sender, TouchEventType type) {
  if (touchEnded(type)) {
    selectOwnedItem(EquipKind::Bgm, *sender);
  }
}

void SCENEMain::btnactEqSelectSound(engine::Widget* sender, TouchEventType type) {
  if (touchEnded(type)) {
    selectOwnedItem(EquipKind::Sound, *sender);
  }
}

void SCENEMain::replaceWithSprite(engine::Node& holder, const std::string& name,
                                  const std::string& picture, float scale, engine::Vec2 anchor) {
  // The first time the child is the layout's own widget, later the sprite put in its place.
  const engine::Node* old = holder.getChildByName(name);
  // The position is copied before the old child is removed, since its pointer is dead afterwards.
  // The new sprite takes over the name too, so the next call finds it and keeps the same place.
  // Without an old child the sprite goes to the origin. Only direct children of the holder are
  // searched.
  const engine::Vec2 position = old ? old->getPosition() : engine::Vec2{};
  auto sprite = engine::Sprite::create(picture);
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(position);
  sprite->setScale(scale);
  holder.removeChildByName(name, true);
  holder.addChild(std::move(sprite), 0, name);
}

void SCENEMain::changeCharaEquipArm() {
  Common& common = *Common::getInstance();
  engine::ArmatureDataStore& armatures = engine::ArmatureDataStore::instance();
  if (engine::Widget* stage = WidgetUtil::getChildByNameRecursion(layoutEquip, "layerChara")) {
    // The old preview leaves the stage before its armature file is unloaded, so nothing on show
    // still uses that data. The new file must be loaded before the armature is created from it.
    stage->removeChildByName(kPreviewName, true);
    if (!loadedArmatureFile.empty()) {
      armatures.removeArmatureFile(loadedArmatureFile);
    }
    loadedArmatureFile = common.getCharaArmatureFile(equipChara, equipRide);
    armatures.addArmatureFile(loadedArmatureFile);
    auto preview = engine::Armature::create(common.getStrRidePath(equipRide));
    const engine::Size stageSize = stage->getContentSize();
    // On a stage of 600 by 400 this gives (300, 180).
    preview->setPosition(stageSize.width / 2, stageSize.height / 2 - kPreviewDrop);
    preview->play("Run");
    stage->addChild(std::move(preview), 0, kPreviewName);
  }

  if (engine::Widget* powerRows = WidgetUtil::getChildByNameRecursion(layoutEquip, "layerPower")) {
    Common::SkillPowers powers{};
    // The powers of the pair are worked out first and then turned into one picture path per row;
    // an empty path means that the row has nothing to show.
    Common::getSkillParameter(powers, equipChara, equipRide);
    const Common::SkillLabels labels = common.getSkillString(powers);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      engine::Node* rowNode = powerRows->getChildByName(kSkillRows[i]);
      if (!rowNode) {
        continue;
      }
      if (labels[i].empty()) {
        // Hidden rather than removed, so the node keeps its position for a later pair. When that
        // pair fills the row, a fresh and visible sprite replaces it.
        rowNode->setVisible(false);
      } else {
        replaceWithSprite(*powerRows, kSkillRows[i], labels[i], 1, {0, 0});
      }
    }
    // The white cat on foot adds no power: its column says so.
    if (engine::Node* none = powerRows->getChildByName("imgPowerNone")) {
      none->setVisible(std::all_of(labels.begin(), labels.end(),
                                   [](const std::string& label) { return label.empty(); }));
    }
  }

  // The names of the pair, under the stage and between the ride's arrows.
  if (engine::Widget* panel = WidgetUtil::getChildByNameRecursion(layoutEquip, kEquipPanel)) {
    const auto pictureOf = [&common](const auto& pictures, int id) {
      // An id outside the table shows the nearest end: with five pictures, 7 gives index 4 and -1
      // gives 0. The table must hold at least one picture, or the clamp's bounds would be
      // reversed.
      const auto index =
          static_cast<std::size_t>(std::clamp(id, 0, static_cast<int>(pictures.size()) - 1));
      return common.getLanguageImagePath("data/pic/picUIMain/", pictures[index]);
    };
    replaceWithSprite(*panel, "imgCharaName", pictureOf(title_tables::kCatNamePictures, equipChara),
                      1, {0.5f, 0.5f});
    replaceWithSprite(*panel, "imgRideName", pictureOf(title_tables::kRideNamePictures, equipRide),
                      1, {0.5f, 0.5f});
  }

  CustomUserDefault& player = *CustomUserDefault::getInstance();
  // Done even when the layout lacks the widgets above, so the choice never depends on what could
  // be drawn. It reaches storage when the title is left.
  player.mSelectedCat = equipChara;
  player.mSelectedRide = equipRide;
}

void SCENEMain::changeBgmEquipPng() {
  if (engine::Widget* holder = WidgetUtil::getChildByNameRecursion(layoutEquip, "layerBgm")) {
    const auto& names = title_tables::kBgmNamePictures;
    // Only the name picture is clamped; the disk's path is asked for with the id as it is.
    const auto nameIndex =
        static_cast<std::size_t>(std::clamp(equipBgm, 0, static_cast<int>(names.size()) - 1));
    replaceWithSprite(*holder, "imgBgmDisk", Common::getInstance()->getStrBgmPath(equipBgm),
                      kBgmDiskScale, {0.5f, 0.5f});
    // The table entry is used directly as the path, whereas the sound pack's name goes through
    // getLanguageImagePath.
    replaceWithSprite(*holder, "imgExpBgm", std::string(names[nameIndex]), 1, {0.5f, 0.5f});
  }
  CustomUserDefault::getInstance()->mSelectedBgm = equipBgm;
}

void SCENEMain::changeSoundEquipPng() {
  if (engine::Widget* holder = WidgetUtil::getChildByNameRecursion(layoutEquip, "layerSound")) {
    const Common& common = *Common::getInstance();
    const auto& names = title_tables::kSoundNamePictures;
    const auto nameIndex =
        static_cast<std::size_t>(std::clamp(equipSound, 0, static_cast<int>(names.size()) - 1));
    replaceWithSprite(*holder, "imgSound", common.getStrSoundPath(equipSound), kSoundIconScale,
                      {0.5f, 0.5f});
    replaceWithSprite(*holder, "imgExpSound",
                      common.getLanguageImagePath("data/pic/picUIMain/", names[nameIndex]), 1,
                      {0.5f, 0.5f});
  }
  CustomUserDefault::getInstance()->mSelectedSound = equipSound;
}

// ---- Secret variant -----------------------------------------------------------------------------

void SCENEMain::btnactDifSecret(engine::Widget*, TouchEventType type) {
  // A popup keeps its tag until it is removed, so presses are also ignored while the last one is
  // still folding up.
  if (!touchEnded(type) || menuBg->getChildByTag(kTagPopupSecret)) {
    return;
  }
  // Opening the popup plays the confirm sound.
  engine::Widget* popup = openPopup(
      *menuBg, "UIPopupSecret", kZPopup, kTagPopupSecret,
      {.yes = popupPress(kTagPopupSecret, "btnPopupYes", &SCENEMain::btnactPopupSecretYes),
       .no = popupPress(kTagPopupSecret, "btnPopupNo", &SCENEMain::btnactPopupSecretNo)});
  const bool secretOn = Common::getInstance()->mSecretMode;
  // The layout carries both texts and one is hidden: imgExpSecretOn while the secret is on,
  // imgExpSecretOff while it is off. The state is read on opening, so the question fits the switch
  // on offer.
  setVisibleByName(*popup, secretOn ? "imgExpSecretOn" : "imgExpSecretOff", false);
}

void SCENEMain::btnactPopupSecretYes(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  Common& common = *Common::getInstance();
  // Flipped before anything else, because both distance layers and the award check depend on the
  // new value. Deriving both visibilities from the one flag keeps exactly one set of distances on
  // show.
  common.mSecretMode = !common.mSecretMode;
  setVisibleByName(*layoutDifficult, "layerHighScore", !common.mSecretMode);
  setVisibleByName(*layoutDifficult, "layerHighScoreSecret", common.mSecretMode);
  SoundBgm& sound = *SoundBgm::getInstance();
  if (common.mSecretMode) {
    sound.playSoundSpeedUp();
    // Finds the secret switched on.
    common.addLayoutTrophyGet(TrophyGetBand::in(*menuBg, kZTrophy, kTrophyGetPlace), kZTrophy);
  } else {
    sound.playSoundScoreEnd();
  }
  // Folding disables the buttons at once, so a second press on Yes cannot switch the variant back.
  foldPopup(*menuBg, kTagPopupSecret);  // the switch has its own sound
}

void SCENEMain::btnactPopupSecretNo(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    closeTitlePopup(*menuBg, kTagPopupSecret);
  }
}

}  // namespace pawsprint
