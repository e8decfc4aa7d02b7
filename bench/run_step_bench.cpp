// The run screen's cost: one frame step of a run (course scrolling and regeneration, speed
// checks; recycling frames included, so the figure is the average a run pays), the same frame
// driven by the director (plus every running action, armature and particle), and building the
// whole screen with warm picture caches, as a retry from the result screen does. Every heap
// allocation of the program is counted: after the timed frames, a minute of frames more gives
// the allocations per frame and per steady frame (one that neither regenerates a segment nor
// raises the speed).
#include <benchmark/benchmark.h>

#include <array>
#include <functional>

#include "bench/run_screen.h"
#include "engine/armature/armature_data_store.h"
#include "tests/support/allocation_counter.h"

namespace {

using bench::kFrame;

// Allocations over a minute of frames, all of them and the steady ones, as counters.
void countAllocations(benchmark::State& state, const pawsprint::SCENEGame& game,
                      const std::function<void()>& frame) {
  constexpr int kFrames = 60 * 60;
  std::size_t all = 0;
  std::size_t steady = 0;
  int steadyFrames = 0;
  for (int i = 0; i < kFrames; ++i) {
    std::array<float, 5> before{};
    for (std::size_t s = 0; s < before.size(); ++s) {
      before[s] = game.mLayerObjectRoot[s]->getPositionX();
    }
    const float speed = game.mSpeed;
    const std::size_t start = testing_support::allocationCount();
    frame();
    const std::size_t made = testing_support::allocationCount() - start;
    all += made;
    bool recycled = false;
    for (std::size_t s = 0; s < before.size(); ++s) {
      recycled |= game.mLayerObjectRoot[s]->getPositionX() > before[s];
    }
    if (!recycled && game.mSpeed == speed) {
      ++steadyFrames;
      steady += made;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(all) / kFrames;
  state.counters["steady_allocs_per_frame"] =
      steadyFrames > 0 ? static_cast<double>(steady) / steadyFrames : 0;
}

void frameStep(benchmark::State& state) {
  bench::Services services;
  pawsprint::SCENEGame* game = bench::runningGame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    game->update(kFrame);
  }
  state.counters["meters"] = game->mMeter;
  countAllocations(state, *game, [game] { game->update(kFrame); });
}
BENCHMARK(frameStep)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void directorFrame(benchmark::State& state) {
  bench::Services services;
  pawsprint::SCENEGame* game = bench::startedGame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::Director::instance().mainLoop(kFrame);
  }
  state.counters["meters"] = game->mMeter;
  countAllocations(state, *game, [] { engine::Director::instance().mainLoop(kFrame); });
}
BENCHMARK(directorFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void construction(benchmark::State& state) {
  bench::Services services;
  bench::runningGame(1);  // fills the picture cache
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
