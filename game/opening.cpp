// The opening of a run: three enemy cats race across the screen, then the cat jumps in and the
// run starts. It takes 3.4 s from the moment the opening curtain has gone.
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/armature/armature.h"
#include "engine/particle/particle_system.h"
#include "game/scene_game.h"

namespace pawsprint {

void SCENEGame::animInit() {
  runOpeningEnemies([this] { animendInit(); });
}

void SCENEGame::animendInit() {
  mCharaArmature->play("Jump");
  jumpIn([this] { animendInit2(); });
}

void SCENEGame::animendInit2() {
  if (mLeavingForTitle) {
    return;  // left during the opening: the run must not start under the closing curtain
  }
  if (auto* weather = mLayerGame->getChildByTag<engine::ParticleSystem>(kTagWeather)) {
    weather->start();
  }
  mSoundManager->playBgmGame(CustomUserDefault::getInstance()->mSelectedBgm);
  startRunning();
  scheduleUpdate();
}

}  // namespace pawsprint
