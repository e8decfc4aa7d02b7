/*
 * Starts a run by replacing the running scene, then before each frame finds the game screen on
 * show and lets an autopilot made for that screen play it.
 */
#include "desktop/autoplay.h"

#include "autopilot/autopilot.h"
#include "core/common.h"
#include "engine/scene/director.h"
#include "game/scene_game.h"

namespace desktop {

Autoplay::Autoplay(int difficulty, Touch touch)
    : difficulty_(difficulty), touch_(std::move(touch)) {}

Autoplay::~Autoplay() = default;

void Autoplay::start() {
  pawsprint::Common* common = pawsprint::Common::getInstance();
  common->mDifficulty = difficulty_;
  common->mSecretMode = false;
  engine::Director::instance().replaceScene(pawsprint::SCENEGame::createScene());
}

void Autoplay::beforeFrame() {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  const auto* game =
      scene && !scene->getChildren().empty()
          ? dynamic_cast<const pawsprint::SCENEGame*>(scene->getChildren().front().get())
          : nullptr;
  if (game != game_) {
    // A new run (a retry, or the first one): the autopilot plays the screen on show.
    game_ = game;
    // Any other screen, or a missing or empty scene, gives a null game and drops the pilot, so no
    // play() call is made until a run is on show again.
    pilot_ = game ? std::make_unique<testing_support::Autopilot>(*game, touch_) : nullptr;
  }
  if (pilot_) {
    pilot_->play();
  }
}

}  // namespace desktop
