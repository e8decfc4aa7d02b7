// A run screen for the benchmarks: the engine's services (generated data, in-memory store,
// silent audio, a design-size view) and a run that has started and goes on by itself, the cat
// kept out of the course's reach so that nothing ends it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/store/memory_store.h"
#include "engine/store/settings_store.h"
#include "game/scene_game.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60;

/// The generated data next to the build's bench folder, unless PAWSPRINT_DATA names one.
inline void useGeneratedData() {
  if (const char* data = std::getenv("PAWSPRINT_DATA")) {
    engine::setDataDirectory(data);
    return;
  }
  const auto program = std::filesystem::read_symlink("/proc/self/exe");
  engine::setDataDirectory((program.parent_path().parent_path() / "data").string());
}

/// The services a screen needs, installed for the object's life, with a view of `viewSize`.
struct Services {
  explicit Services(engine::Size viewSize = engine::kDesignSize) {
    useGeneratedData();
    engine::setSettingsStore(&store);
    engine::setAudioEngine(&audio);
    engine::Director::instance().reset();
    engine::Director::instance().setView(std::make_unique<engine::View>("bench", viewSize));
    engine::Director::instance().getView()->setDesignResolution(engine::kDesignSize,
                                                                engine::ResolutionPolicy::NoBorder);
    engine::seedRandom(7);
  }
  ~Services() {
    engine::Director::instance().reset();
    engine::setAudioEngine(nullptr);
    engine::setSettingsStore(nullptr);
  }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  engine::MemoryStore store;
  engine::SilentAudio audio;
};

/// A new run screen of `difficulty` (0 easy to 2 hard) at the best background quality, made the
/// running scene, untouched.
inline pawsprint::SCENEGame* newGame(int difficulty) {
  pawsprint::Common::getInstance()->mDifficulty = difficulty;
  pawsprint::CustomUserDefault::getInstance()->mOptionBgQuality = 2;
  auto scene = pawsprint::SCENEGame::createScene();
  auto* game = dynamic_cast<pawsprint::SCENEGame*>(scene->getChildByName("SCENEGame"));
  engine::Director::instance().runWithScene(std::move(scene));
  return game;
}

/// newGame, its course running by itself (the cat floats out of reach, so its collision pass
/// meets nothing).
inline pawsprint::SCENEGame* runningGame(int difficulty) {
  pawsprint::SCENEGame* game = newGame(difficulty);
  game->mActionState = pawsprint::run::ActionState::Running;
  game->mCharaNode->setPosition(320, 100000);
  return game;
}

/// Plays the curtain, the opening and the jump-in through the director (4 s), after which the run
/// schedules its own step.
inline void playOpening() {
  for (int frame = 0; frame < 4 * 60; ++frame) {
    engine::Director::instance().mainLoop(kFrame);
  }
}

/// runningGame and its opening; the cat then hangs far above the course, neither falling nor
/// jumping, so that the collision pass meets nothing.
inline pawsprint::SCENEGame* startedGame(int difficulty) {
  pawsprint::SCENEGame* game = runningGame(difficulty);
  playOpening();
  game->mCharaNode->setPosition(320, 100000);
  game->mJumpState = pawsprint::run::JumpState::NotStarted;
  return game;
}

}  // namespace bench
