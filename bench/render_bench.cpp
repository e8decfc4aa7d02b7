// A full software-rendered 1280 x 720 frame of the desktop host: N sprites (1,000 and 10,000) of
// 64 design units with soft transparent edges, moving and alpha-blended, drawn unrotated (the copy
// path), rotated (turned copies) or sheared (triangles), at full opacity or faded to random
// opacities, through the scene graph, the draw list and the software renderer on an offscreen
// surface, exactly as a headless run draws. Then the game's own: a frame of a run (the director's
// step and the drawing, hard course, best background quality), and the launch of the game to its
// first drawn frame (the application started on in-memory services, the splash's first frame
// stepped and drawn, every picture read and decoded afresh; the process start is not included).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/game_application.h"
#include "app/screen_registry.h"
#include "autopilot/autopilot.h"
#include "bench/run_screen.h"
#include "core/sound_bgm.h"
#include "desktop/headless.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/host/host_bridge.h"
#include "engine/platform/view.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "sdl/sdl_handles.h"
#include "tests/support/allocation_counter.h"

namespace {

enum class Turn { None, Rotated, Sheared };

// A soft round picture with transparent corners, so blending has edges to work on.
std::string writeBall(const std::filesystem::path& folder) {
  const sdl::SurfaceHandle surface{
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
  auto* pixels = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      unsigned char* pixel = pixels + y * surface->pitch + 4 * x;
      const float distance =
          std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      pixel[0] = static_cast<unsigned char>(4 * x);
      pixel[1] = static_cast<unsigned char>(4 * y);
      pixel[2] = 200;
      pixel[3] = static_cast<unsigned char>(std::clamp(32.0f - distance, 0.0f, 1.0f) * 255);
    }
  }
  IMG_SavePNG(surface.get(), (folder / "ball.png").c_str());
  return "data/ball.png";
}

void renderFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto turn = static_cast<Turn>(state.range(1));
  const bool faded = state.range(2) != 0;

  std::string folder = (std::filesystem::temp_directory_path() / "pawsprint-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  engine::setDataDirectory(folder);
  const std::string ball = writeBall(folder);

  engine::Director& director = engine::Director::instance();
  director.reset();
  engine::PictureCache::instance().clear();
  director.setView(std::make_unique<engine::View>("bench", engine::Size{1280, 720}));
  director.getView()->setDesignResolution(engine::kDesignSize, engine::ResolutionPolicy::NoBorder);
  const auto canvas = desktop::OffscreenCanvas::create(1280, 720);

  auto scene = engine::Scene::create();
  std::vector<engine::Sprite*> sprites;
  std::vector<engine::Vec2> velocities;
  engine::seedRandom(1);
  for (int i = 0; i < count; ++i) {
    auto holder = engine::Node::create();
    if (turn == Turn::Sheared) {
      holder->setScale(1.5f, 1.0f);  // a turned child of a stretched parent
    }
    auto sprite = engine::Sprite::create(ball);
    sprite->setPosition(static_cast<float>(engine::randomBelow(2048)),
                        static_cast<float>(192 + engine::randomBelow(1152)));
    if (faded) {
      sprite->setOpacity(static_cast<std::uint8_t>(96 + engine::randomBelow(160)));
    }
    sprite->setRotation(turn == Turn::None ? 0.0f : static_cast<float>(engine::randomBelow(360)));
    sprites.push_back(sprite.get());
    velocities.push_back({static_cast<float>(engine::randomBelow(9) - 4),
                          static_cast<float>(engine::randomBelow(9) - 4)});
    holder->addChild(std::move(sprite));
    scene->addChild(std::move(holder));
  }
  director.runWithScene(std::move(scene));

  for (auto _ : state) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      engine::Sprite& sprite = *sprites[i];
      sprite.setPosition(sprite.getPosition() + velocities[i]);
      if (turn != Turn::None) {
        sprite.setRotation(sprite.getRotation() + 3);
      }
    }
    canvas->renderer().drawScene(*director.getView());
    benchmark::DoNotOptimize(canvas->surface().pixels);
  }
  state.counters["sprites"] = count;
  state.SetItemsProcessed(state.iterations() * count);

  director.reset();
  engine::PictureCache::instance().clear();
  std::filesystem::remove_all(folder);
}

BENCHMARK(renderFrame)
    ->ArgNames({"sprites", "turn", "faded"})
    ->ArgsProduct({{1000, 10000},
                   {static_cast<int>(Turn::None), static_cast<int>(Turn::Rotated),
                    static_cast<int>(Turn::Sheared)},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

void runScreenFrame(benchmark::State& state) {
  bench::Services services({1280, 720});
  const auto canvas = desktop::OffscreenCanvas::create(1280, 720, static_cast<int>(state.range(0)));
  // The cat in view, played by the autopilot through the touch handlers as a finger would.
  pawsprint::SCENEGame* game = bench::newGame(0);
  bench::playOpening();
  engine::Director& director = engine::Director::instance();
  testing_support::Autopilot pilot(
      *game, [&director](engine::TouchPhase phase, int id, engine::Vec2 point) {
        director.dispatchTouch(phase, id, point);
      });
  const auto frame = [&] {
    pilot.play();
    director.mainLoop(bench::kFrame);
    canvas->renderer().drawScene(*director.getView());
  };
  for (int warm = 0; warm < 120; ++warm) {  // every picture decoded, its copies made
    frame();
  }
  const std::size_t allocationsBefore = testing_support::allocationCount();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(canvas->surface().pixels);
  }
  // The game's and the renderer's own (SDL's C allocations are not counted).
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(testing_support::allocationCount() - allocationsBefore),
      benchmark::Counter::kAvgIterations);
  state.counters["meters"] = game->mMeter;
  state.counters["running"] = game->mActionState == pawsprint::run::ActionState::Running ? 1 : 0;
  engine::PictureCache::instance().clear();
}
// Drawn on one thread, and in two bands at once as the window draws it.
// The memory-bandwidth ceiling for a frame of the run screen: as many frame-sized layers as the
// run screen's overdraw (the drawn pixels of its draw list over the frame's, measured after the
// same warm-up), each read and blended into the frame by the simplest loop the compiler
// vectorises; every layer its own memory, as every picture is.
void overdrawCeiling(benchmark::State& state) {
  bench::Services services({1280, 720});
  bench::newGame(0);
  bench::playOpening();
  engine::Director& director = engine::Director::instance();
  for (int warm = 0; warm < 120; ++warm) director.mainLoop(bench::kFrame);
  engine::DrawList list;
  director.drawScene(list);
  const engine::View& view = *director.getView();
  double drawn = 0;
  for (const engine::DrawCommand& command : list.commands()) {
    if (command.kind != engine::DrawCommand::Kind::Picture &&
        command.kind != engine::DrawCommand::Kind::Fill) {
      continue;
    }
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const engine::Vec2 corner : {engine::Vec2{0, 0}, engine::Vec2{command.size.width, 0},
                                      engine::Vec2{0, command.size.height},
                                      engine::Vec2{command.size.width, command.size.height}}) {
      const engine::Vec2 pixel = view.designToWindow(command.transform.apply(corner));
      left = std::min(left, pixel.x);
      right = std::max(right, pixel.x);
      bottom = std::min(bottom, pixel.y);
      top = std::max(top, pixel.y);
    }
    drawn += std::max(0.0f, std::min(right, 1280.0f) - std::max(left, 0.0f)) *
             std::max(0.0f, std::min(top, 720.0f) - std::max(bottom, 0.0f));
  }
  const double overdraw = drawn / (1280.0 * 720.0);
  const auto layers = static_cast<std::size_t>(std::ceil(overdraw));
  constexpr std::size_t kPixels = 1280 * 720;
  std::vector<std::uint32_t> frame(kPixels);
  std::vector<std::uint32_t> pictures(layers * kPixels, 0x80402010u);
  for (auto _ : state) {
    for (std::size_t layer = 0; layer < layers; ++layer) {
      const std::uint32_t* picture = pictures.data() + layer * kPixels;
      // The last layer covers only the fraction of the frame the overdraw leaves.
      const double share = std::min(1.0, overdraw - static_cast<double>(layer));
      const auto count = static_cast<std::size_t>(share * kPixels);
      for (std::size_t i = 0; i < count; ++i) {
        frame[i] = (frame[i] >> 1 & 0x7f7f7f7fu) + picture[i];
      }
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["overdraw"] = overdraw;
  engine::PictureCache::instance().clear();
}
BENCHMARK(overdrawCeiling)->Unit(benchmark::kMillisecond);

BENCHMARK(runScreenFrame)->ArgName("bands")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void resetGameState() {
  engine::Director::instance().reset();
  engine::PictureCache::instance().clear();
  pawsprint::Common::resetInstanceForTesting();
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  pawsprint::SoundBgm::resetInstanceForTesting();
  pawsprint::clearScreenRegistry();
}

void launchToFirstFrame(benchmark::State& state) {
  bench::Services services({1280, 720});
  engine::HostBridge bridge;
  engine::setHostBridge(&bridge);
  engine::Director& director = engine::Director::instance();
  for (auto _ : state) {
    state.PauseTiming();
    resetGameState();
    state.ResumeTiming();
    // As the headless program does: the canvas and its view, the application, one frame.
    const auto canvas = desktop::OffscreenCanvas::create(1280, 720);
    director.setView(std::make_unique<engine::View>("PawSprint", engine::Size{1280, 720}));
    const auto application = pawsprint::startGameApplication();
    application->setCurrentLanguageCode("en");
    application->applicationDidFinishLaunching();
    director.mainLoop(bench::kFrame);
    canvas->renderer().drawScene(*director.getView());
    benchmark::DoNotOptimize(canvas->surface().pixels);
    state.PauseTiming();
    resetGameState();  // the pictures go before the renderer that drew them
    state.ResumeTiming();
  }
  engine::setHostBridge(nullptr);
}
BENCHMARK(launchToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
