/*
 * Shows the stored options in widgets, lets the player change them and writes them back when the
 * screen closes. init() connects the layout's widgets by name, then fills them from the player
 * data. From then on the widgets and flickLength hold the edited values; volume changes are heard
 * at once but not yet stored. onCurtainClosing() collects and saves everything, and
 * onCurtainClosed() frees the test cat and goes to the title. leaving_ is set between the two, so
 * that touches on back, links, transfer and default do nothing. A widget the layout lacks is a
 * null pointer, checked before each use.
 */
#include "menu/option/scene_option.h"

#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "app/transfer_popup.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "core/native_share.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/armature/armature_data_store.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/ui/layout_loader.h"
#include "menu/option/option_tables.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;
namespace tables = option_tables;

/// The test cat: the white cat without a ride.
std::string testCharaFile() {
  // Kept in one place so that the removal and the reload in onCurtainClosed() name the same file.
  return Common::getInstance()->getCharaArmatureFile(0, 0);
}

}  // namespace

bool SCENEOption::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Option).className));
  // Purged before the layout is loaded, so that nothing this screen brings in is dropped again.
  engine::Director::instance().purgeCachedData();

  const auto [topBand, bottomBand] = addFrameBands(*this, Screen::Option);
  (void)bottomBand;
  auto layout = engine::loadLayout(Common::getInstance()->getLayoutPath("UIOption"));
  layout->setPosition(0, topBand->getContentSize().height);
  // The reference is taken before layout is moved into addChild; the node stays where it is, but
  // layout can no longer be used.
  engine::Widget& options = *layout;
  addChild(std::move(layout), kTagOptionLayout, kTagOptionLayout);
  // This fills the widget pointers, so it must run before the stored settings are put into them.
  wireOptions(options);

  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  if (cboxShake) {
    cboxShake->setSelected(player.mOptionFlagTapJump);
  }
  if (cboxChara) {
    cboxChara->setSelected(player.mOptionFlagCharaEffect);
  }
  if (cboxTenkou) {
    cboxTenkou->setSelected(player.mOptionFlagTenkouEffect);
  }
  // Any stored quality other than 0 and 1 shows as the highest.
  const int quality = player.mOptionBgQuality == 0 || player.mOptionBgQuality == 1
                          ? player.mOptionBgQuality
                          : tables::kDefaultBgQuality;
  // A box's index is its quality, so at most one is selected: a stored 1 selects cboxBg02, a
  // stored 7 cboxBg03.
  for (std::size_t i = 0; i < cboxBg.size(); ++i) {
    if (cboxBg[i]) {
      cboxBg[i]->setSelected(static_cast<int>(i) == quality);
    }
  }
  if (sliBgm) {
    sliBgm->setPercent(player.mOptionBgmVol);
  }
  if (sliSound) {
    sliSound->setPercent(player.mOptionSoundVol);
  }

  // The popup edits this copy; the player data keeps its own lengths until onCurtainClosing().
  flickLength = player.mOptionFlickLength;
  for (int& length : flickLength) {
    // Only a damaged store holds a length outside the range; the popup's steps keep to it.
    if (const int kept = tables::steppedFlickLength(length, 0); kept != length) {
      engine::log(engine::LogLevel::Warning, "options",
                  "stored flick length " + std::to_string(length) + " is outside 10-700; using " +
                      std::to_string(kept));
      length = kept;
    }
  }
  buildFlickPopup(options);
  showFlickLengths();
  SoundBgm::getInstance()->loadSoundGame(0, true);
  return true;
}

void SCENEOption::btnactTransfer(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || leaving_) {
    return;
  }
  openTransferPopup(*this);
}

void SCENEOption::wireOptions(engine::Widget& layout) {
  static constexpr Button kButtons[] = {
      {"btnBack", &SCENEOption::btnactBack},
      {"btnOtherApp", &SCENEOption::btnactOtherApp},
      {"btnHomepage", &SCENEOption::btnactCreatorHomepage},
      {"btnTwitter", &SCENEOption::btnactCreatorTwitter},
      {"btnDefault", &SCENEOption::btnactDefault},
      {"btnTestFlick", &SCENEOption::btnactFlickLength},
      {"btnTransfer", &SCENEOption::btnactTransfer},
  };
  wireButtons(layout, kButtons);

  const auto slider = [&](const char* name, int tag) {
    auto* found = WidgetUtil::getChildByNameRecursion<engine::Slider>(&layout, name);
    if (found) {
      // The tag is what sliactChange() uses to tell the two sliders apart, so it is set before the
      // listener can be called.
      found->setTag(tag);
      found->addPercentChangedListener(
          [this](engine::Slider* sender, int percent) { sliactChange(sender, percent); });
    }
    return found;
  };
  sliBgm = slider("sliBgm", tables::kTagSliderBgm);
  sliSound = slider("sliSound", tables::kTagSliderSound);

  const auto box = [&](const char* name, int tag) {
    // A widget of another type gives null just like a missing one, so the null checks elsewhere
    // cover both cases.
    return dynamic_cast<engine::CheckBox*>(
        wireButton(layout, name, &SCENEOption::cboxactOnOff, tag));
  };
  cboxShake = box("cboxShake", tables::kTagShake);
  cboxChara = box("cboxChara", tables::kTagChara);
  cboxTenkou = box("cboxTenkou", tables::kTagWeather);
  constexpr std::array<const char*, 3> kQualityBoxes{"cboxBg01", "cboxBg02", "cboxBg03"};
  for (std::size_t i = 0; i < cboxBg.size(); ++i) {
    // The three boxes get the tags 10, 11 and 12 in a row, which cboxactOnOff() relies on to
    // recognise them as one group.
    cboxBg[i] = box(kQualityBoxes[i], tables::kTagFirstQuality + static_cast<int>(i));
  }
}

// ---- Volumes and checkboxes ---------------------------------------------------------------------

void SCENEOption::sliactChange(engine::Slider* sender, int percent) {
  // The audio engine takes a fraction, so 70 percent becomes 0.7. The stored volume is not touched
  // here.
  const float volume = static_cast<float>(percent) / 100.0f;
  if (sender->getTag() == tables::kTagSliderBgm) {
    engine::audioEngine().setMusicVolume(volume);
  } else {
    engine::audioEngine().setEffectVolume(volume);
  }
}

void SCENEOption::cboxactOnOff(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  const int tag = sender->getTag();
  // Only the quality boxes exclude each other. Touching the one already selected clears it too,
  // and its own toggle then selects it again, so a touch cannot leave the group empty.
  if (tag >= tables::kTagFirstQuality && tag < tables::kTagFirstQuality + 3) {
    // The box toggles itself after this: cleared now, the touched one ends selected.
    for (engine::CheckBox* box : cboxBg) {
      if (box) {
        box->setSelected(false);
      }
    }
  }
  SoundBgm::getInstance()->playSoundKettei();
}

int SCENEOption::selectedQuality() const {
  // Only the first two boxes are asked. The third, no selection and missing boxes all give 2, the
  // same fallback init() uses.
  for (int i = 0; i < 2; ++i) {
    if (cboxBg[static_cast<std::size_t>(i)] && cboxBg[static_cast<std::size_t>(i)]->isSelected()) {
      return i;
    }
  }
  return 2;
}

void SCENEOption::btnactDefault(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || leaving_) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  constexpr float kDefaultVolume = static_cast<float>(tables::kDefaultVolumePercent) / 100.0f;
  for (engine::Slider* slider : {sliBgm, sliSound}) {
    if (slider) {
      slider->setPercent(tables::kDefaultVolumePercent);
    }
  }
  // The volumes are also set directly, so they take effect even when a slider is missing from the
  // layout.
  engine::audioEngine().setMusicVolume(kDefaultVolume);
  engine::audioEngine().setEffectVolume(kDefaultVolume);
  for (engine::CheckBox* box : {cboxShake, cboxChara, cboxTenkou}) {
    if (box) {
      box->setSelected(true);
    }
  }
  for (std::size_t i = 0; i < cboxBg.size(); ++i) {
    if (cboxBg[i]) {
      cboxBg[i]->setSelected(static_cast<int>(i) == tables::kDefaultBgQuality);
    }
  }
  // Like the widgets above, the lengths are reset on screen only; they are stored when the player
  // leaves.
  flickLength.fill(tables::kDefaultFlickLength);
  showFlickLengths();
}

// ---- Outside pages ------------------------------------------------------------------------------

void SCENEOption::openPage(const std::string& url) {
  SoundBgm::getInstance()->playSoundKettei();
  NativeShare::openUrl(url.c_str());
}

void SCENEOption::btnactOtherApp(engine::Widget*, TouchEventType type) {
  if (touchEnded(type) && !leaving_) {
    openPage(host_activity::webAddresses().otherAppsPage);
  }
}

void SCENEOption::btnactCreatorHomepage(engine::Widget*, TouchEventType type) {
  if (touchEnded(type) && !leaving_) {
    openPage(host_activity::webAddresses().homepage);
  }
}

void SCENEOption::btnactCreatorTwitter(engine::Widget*, TouchEventType type) {
  if (touchEnded(type) && !leaving_) {
    openPage(host_activity::webAddresses().socialPage);
  }
}

// ---- Leaving ------------------------------------------------------------------------------------

void SCENEOption::btnactBack(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || leaving_) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // Nothing is saved here: that is left to onCurtainClosing().
  pushViewStart();
}

void SCENEOption::onCurtainClosing() {
  leaving_ = true;
  CustomUserDefault& player = *CustomUserDefault::getInstance();
  // A setting whose widget is missing keeps its stored value.
  if (sliBgm) {
    player.mOptionBgmVol = sliBgm->getPercent();
  }
  if (sliSound) {
    player.mOptionSoundVol = sliSound->getPercent();
  }
  if (cboxShake) {
    player.mOptionFlagTapJump = cboxShake->isSelected();
  }
  if (cboxChara) {
    player.mOptionFlagCharaEffect = cboxChara->isSelected();
  }
  if (cboxTenkou) {
    player.mOptionFlagTenkouEffect = cboxTenkou->isSelected();
  }
  // This one is written in any case: without quality boxes it stores 2, and a stored value outside
  // 0 to 2 is replaced.
  player.mOptionBgQuality = selectedQuality();
  player.mOptionFlickLength = flickLength;
  player.saveAll();
}

void SCENEOption::onCurtainClosed() {
  engine::ArmatureDataStore::instance().removeArmatureFile(testCharaFile());
  SoundBgm::getInstance()->loadSoundGame(0, false);
  // Set before the title is made, so that it already holds if the title reads it while being
  // built.
  Common::getInstance()->mTitleOpening = false;
  // An unregistered title gives null, and the lines after this block then undo the leaving.
  if (auto title = makeScreenScene(Screen::Main)) {
    replaceScreen(std::move(title));
    return;
  }
  // No title in this build: open the options again rather than stay covered.
  engine::log(engine::LogLevel::Warning, "options",
              "the title is not registered; staying on the options");
  // The test cat and the game sounds were released above, and the options still on screen need
  // them again. leaving_ is cleared before the curtain opens, or the buttons would stay dead. The
  // settings are already saved, and the widgets still show them.
  engine::ArmatureDataStore::instance().addArmatureFile(testCharaFile());
  SoundBgm::getInstance()->loadSoundGame(0, true);
  leaving_ = false;
  pushViewEnd();
}

}  // namespace pawsprint
