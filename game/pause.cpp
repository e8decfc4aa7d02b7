// The pause panel: it freezes everything (the opening and a revival included) until the player
// resumes or leaves for the title.
#include "app/screen_table.h"
#include "core/sound_bgm.h"
#include "engine/scene/director.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {

void SCENEGame::showPause() {
  if (mLayerGame->getChildByTag(kTagResult) != nullptr) {
    return;  // the result screen has its own buttons
  }
  if (mLeavingForTitle) {
    return;  // a pause now would stay on under the title, which would open frozen
  }
  engine::Director::instance().pause();
  mLayoutPause->setVisible(true);
}

bool SCENEGame::takesGestures() const {
  return mLayoutPause && !mLayoutPause->isVisible() &&
         mLayerGame->getChildByTag(kTagResult) == nullptr;
}

void SCENEGame::btnactPause(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended) {
    return;
  }
  showPause();
  mSoundManager->playSoundKettei();
  mSoundManager->playSoundGameAttack(mSoundType, false);
}

void SCENEGame::btnactPauseBackMain(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended ||
      getChildByTag(elementsOf(Screen::Game).closingCurtain.tag) != nullptr) {
    return;  // the result's retry (or a first tap) is closing the curtain already
  }
  mState.mActionState = run::ActionState::Hit;  // the run stops advancing
  engine::Director::instance().resume();
  mSoundManager->playSoundKettei();
  pushViewStart();
}

}  // namespace pawsprint
