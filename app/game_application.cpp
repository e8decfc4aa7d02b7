/*
 * Answers the host's launch, background, foreground and pause-key calls. Launch prepares the view,
 * the shared services and the language before it registers the screen factories and runs the first
 * scene. Going to the background and the pause key take the running scene's first child as the
 * current screen and reach it by a cast to an interface, doing nothing to a screen that lacks it.
 */
#include "app/game_application.h"

#include "app/game_screens.h"
#include "app/scene_first.h"
#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "catalogue/catalogue_tables.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"

namespace pawsprint {
namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

// The run screen, when it is the screen on show: the running scene's first child is the layer of
// the current screen, named after its class.
BackgroundPausable* runOnScreen() {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) {
    return nullptr;
  }
  engine::Node* screen = scene->getChildren().front().get();
  // The name is tested before the cast, so another screen that also implements BackgroundPausable
  // is not taken for a run.
  if (screen->getName() != "SCENEGame") {
    return nullptr;
  }
  return dynamic_cast<BackgroundPausable*>(screen);
}

}  // namespace

std::unique_ptr<GameApplication> startGameApplication() {
  engine::log(engine::LogLevel::Debug, "main", "PawSprint native core starting");
  return std::make_unique<GameApplication>();
}

bool GameApplication::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::instance();
  // A view that has already been set is kept. One must exist from here on, since the next lines
  // dereference it.
  if (!director.getView()) {
    director.setView(std::make_unique<engine::View>("My Game"));
  }
  director.getView()->setDesignResolution(engine::kDesignSize, engine::ResolutionPolicy::NoBorder);
  keepContentBandOnScreen(*director.getView(), director.screenBorder());
  director.setAnimationInterval(kFrameInterval);

  Common* common = Common::getInstance();
  // The catalogue's languages; a player whose own it lacks gets the fallback (English).
  const std::size_t language = catalogue::languageIndex(currentLanguageCode());
  // An index equal to the table's size means that the code is not in the table; this block only
  // logs that, and the same index goes on to setLanguage.
  if (language == catalogue::kLanguages.size()) {
    engine::log(engine::LogLevel::Info, "language",
                "no texts in " + engine::quotedText(currentLanguageCode()) + "; using " +
                    std::string(catalogue::kLanguages[catalogue::kFallbackLanguage]));
  }
  common->setLanguage(language);
  CustomUserDefault::getInstance();

  // The factories must be in place before the first scene runs, because screens open each other
  // through them.
  registerGameScreens();
  director.runWithScene(SCENEFirst::createScene());
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  engine::Director::instance().stopAnimation();
  if (BackgroundPausable* run = runOnScreen()) {
    run->showPause();
  }
  engine::audioEngine().pauseMusic();
}

void GameApplication::applicationPauseKeyPressed() {
  // A run gets the key first, and the return keeps it from being offered the key a second time as
  // a PauseKeyTaker.
  if (BackgroundPausable* run = runOnScreen()) {
    run->showPause();
    return;
  }
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (scene && !scene->getChildren().empty()) {
    if (auto* taker = dynamic_cast<PauseKeyTaker*>(scene->getChildren().front().get())) {
      taker->pauseKeyPressed();
    }
  }
}

void GameApplication::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
  engine::audioEngine().resumeMusic();
}

}  // namespace pawsprint
