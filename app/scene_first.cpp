/*
 * Shows the splash and hands over to the title. init builds everything invisible and sets the
 * player's volumes, onEnter starts the music and fades, and the end of the splash's fade opens the
 * gate `touchEnabled`. The first touch released after that shuts the gate again and starts the way
 * out, which waits for the title's data, fades the picture and replaces the screen.
 */
#include "app/scene_first.h"

#include "app/screen_data.h"
#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/native_lobi.h"
#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/data_parts.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/sprite.h"

namespace pawsprint {
namespace {

constexpr double kBandFadeSeconds = 0.5;
constexpr double kSplashWaitSeconds = 0.4;
constexpr double kSplashFadeSeconds = 1.5;
constexpr const char* kWaitForData = "waitForData";

}  // namespace

bool SCENEFirst::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::First).className));

  // Making the sound manager sets both volumes to full: the player's volumes come after.
  SoundBgm::getInstance();
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  engine::AudioEngine& audio = engine::audioEngine();
  // The options hold percentages and the engine takes fractions: 80 becomes 0.8.
  audio.setMusicVolume(static_cast<float>(player.mOptionBgmVol / 100.0));
  audio.setEffectVolume(static_cast<float>(player.mOptionSoundVol / 100.0));

  const auto [top, bottom] = addFrameBands(*this, Screen::First);
  // The bands start transparent because onEnter fades them in.
  top->setOpacity(0);
  bottom->setOpacity(0);

  auto splash = engine::Sprite::create(
      Common::getInstance()->getLanguageImagePath("data/pic/picUIFirst/", "Default.png"));
  splash->setAnchorPoint({0, 0});
  splash->setPosition(0, kFrameBandHeight);
  splash->setScaleY(0);  // nothing shows until the screen enters
  addChild(std::move(splash), kTagSplash, kTagSplash);

  touchEnabled = false;
  auto listener = engine::TouchListener::create();
  // Touches this layer claims go no further to listeners below it.
  listener->swallowTouches = true;
  listener->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
  listener->onTouchMoved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
  listener->onTouchEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
  addTouchListener(std::move(listener));

  SoundBgm::getInstance()->loadSoundKettei();
  NativeLobi::initLobi();
  return true;
}

void SCENEFirst::onEnter() {
  Layer::onEnter();
  SoundBgm::getInstance()->playBgmDefault();
  getChildByTag(kTagTopBand)->runAction(engine::fadeIn(kBandFadeSeconds));
  getChildByTag(kTagBottomBand)->runAction(engine::fadeIn(kBandFadeSeconds));

  engine::Node* splash = getChildByTag(kTagSplash);
  // Undoes the flat scale from init; the opacity drops to 0 in the same step, so the picture
  // doesn't flash before its fade.
  splash->setScale(1, 1);
  splash->setOpacity(0);
  // Touches count from 0.4 + 1.5 = 1.9 seconds after entering, when the sequence reaches its last
  // step.
  splash->runAction(engine::sequence(engine::delay(kSplashWaitSeconds),
                                     engine::fadeIn(kSplashFadeSeconds),
                                     engine::call([this] { animendMakeFirstAnimation(); })));
}

void SCENEFirst::animendMakeFirstAnimation() {
  touchEnabled = true;
}

bool SCENEFirst::onTouchBegan(const engine::Touch&) {
  return touchEnabled;
}

void SCENEFirst::onTouchMoved(const engine::Touch&) {}

void SCENEFirst::onTouchEnded(const engine::Touch&) {
  if (!touchEnabled) {
    return;  // a second finger claimed during the fade-in's last frame
  }
  // Stays false from here on, so a further touch can't start a second way out while the data loads
  // or the picture fades.
  touchEnabled = false;
  leaveOnceDataIsIn();
}

void SCENEFirst::leaveOnceDataIsIn() {
  if (!engine::dataPartsInPlace(dataPartsOf(Screen::Main))) {
    // The page is still downloading what the title shows: the touch counts once it is in.
    if (!isScheduled(kWaitForData)) {
      schedule([this](float) { leaveOnceDataIsIn(); }, kWaitForData);
    }
    return;
  }
  // Ends the polling before the fade; otherwise the next tick would start another fade and open
  // the title twice.
  unschedule(kWaitForData);
  getChildByTag(kTagSplash)
      ->runAction(engine::sequence(engine::fadeOut(kSplashFadeSeconds),
                                   engine::call([this] { pushViewSceneGame(); })));
}

void SCENEFirst::pushViewSceneGame() {
  SoundBgm::getInstance()->stopBgm();
  // Set before the title is made, so the flag is already there while its scene is built.
  Common::getInstance()->mTitleOpening = true;
  if (auto title = makeScreenScene(Screen::Main)) {
    replaceScreen(std::move(title));
  }
}

}  // namespace pawsprint
