/*
 * Starts a run at a fixed difficulty, then keeps an autopilot tied to the run screen on show.
 * start() writes the shared settings before it creates the scene. beforeFrame() looks at the
 * running scene's first child each frame, and touches go through the director.
 */
#include "desktop/autoplay.h"

#include "autopilot/autopilot.h"
#include "core/common.h"
#include "engine/scene/director.h"
#include "game/scene_game.h"

namespace desktop {

Autoplay::Autoplay(int difficulty) : difficulty_(difficulty) {}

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
  // Leaving a run makes game null, which also drops the old pilot and its reference to that
  // screen.
  if (game != game_) {
    // A new run (a retry, or the first one): the autopilot plays the screen on show.
    game_ = game;
    pilot_ = game ? std::make_unique<testing_support::Autopilot>(
                        *game,
                        [](engine::TouchPhase phase, int id, engine::Vec2 point) {
                          engine::Director::instance().dispatchTouch(phase, id, point);
                        })
                  : nullptr;
  }
  if (pilot_) {
    pilot_->play();
  }
}

}  // namespace desktop
