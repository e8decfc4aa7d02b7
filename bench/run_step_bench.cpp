// The run screen's cost: one frame step of a run (course scrolling and regeneration, speed
// checks; recycling frames included, so the figure is the average a run pays), the same frame
// driven by the director (plus every running action, armature and particle), and building the
// whole screen with warm picture caches, as a retry from the result screen does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/armature/armature_data_store.h"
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

namespace {

constexpr float kFrame = 1.0f / 60;

/// The generated data next to the build's bench folder, unless PAWSPRINT_DATA names one.
void useGeneratedData() {
  if (const char* data = std::getenv("PAWSPRINT_DATA")) {
    engine::setDataDirectory(data);
    return;
  }
  const auto program = std::filesystem::read_symlink("/proc/self/exe");
  engine::setDataDirectory((program.parent_path().parent_path() / "data").string());
}

struct Services {
  Services() {
    useGeneratedData();
    engine::setSettingsStore(&store);
    engine::setAudioEngine(&audio);
    engine::Director::instance().reset();
    engine::Director::instance().setView(
        std::make_unique<engine::View>("bench", engine::Size{2048, 1536}));
    engine::seedRandom(7);
  }
  ~Services() {
    engine::Director::instance().reset();
    engine::setAudioEngine(nullptr);
    engine::setSettingsStore(nullptr);
  }
  engine::MemoryStore store;
  engine::SilentAudio audio;
};

pawsprint::SCENEGame* runningGame(int difficulty) {
  pawsprint::Common::getInstance()->mDifficulty = difficulty;
  pawsprint::CustomUserDefault::getInstance()->mOptionBgQuality = 2;
  auto scene = pawsprint::SCENEGame::createScene();
  auto* game = dynamic_cast<pawsprint::SCENEGame*>(scene->getChildByName("SCENEGame"));
  engine::Director::instance().runWithScene(std::move(scene));
  // The course runs by itself: the cat floats out of reach, so its collision pass meets nothing.
  game->mActionState = 1;
  game->mCharaNode->setPosition(320, 100000);
  return game;
}

void frameStep(benchmark::State& state) {
  Services services;
  pawsprint::SCENEGame* game = runningGame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    game->update(kFrame);
  }
  state.counters["meters"] = game->mMeter;
}
BENCHMARK(frameStep)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void directorFrame(benchmark::State& state) {
  Services services;
  pawsprint::SCENEGame* game = runningGame(static_cast<int>(state.range(0)));
  // The curtain, the opening and the jump-in, after which the run schedules its own step.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    engine::Director::instance().mainLoop(kFrame);
  }
  game->mCharaNode->setPosition(320, 100000);
  game->mJumpState = 0;  // it neither falls nor jumps: the collision pass meets nothing
  for (auto _ : state) {
    engine::Director::instance().mainLoop(kFrame);
  }
  state.counters["meters"] = game->mMeter;
}
BENCHMARK(directorFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void construction(benchmark::State& state) {
  Services services;
  runningGame(1);  // fills the picture cache
  auto& store = engine::ArmatureDataStore::instance();
  for (auto _ : state) {
    auto scene = pawsprint::SCENEGame::createScene();
    benchmark::DoNotOptimize(scene.get());
    // Leaving the screen releases its animation files; the next visit reads them again.
    state.PauseTiming();
    auto* game = dynamic_cast<pawsprint::SCENEGame*>(scene->getChildByName("SCENEGame"));
    store.removeArmatureFile(game->mCharaArmatureFile);
    store.removeArmatureFile(pawsprint::SCENEGame::kEnemyFile);
    store.removeArmatureFile(pawsprint::SCENEGame::kEnemyFirstFile);
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(construction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
