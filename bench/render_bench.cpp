// A full software-rendered 1280 x 720 frame of the desktop host: N sprites (1,000 and 10,000) of
// 64 design units with soft transparent edges, moving and alpha-blended, drawn unrotated (the copy
// path), rotated (turned copies) or sheared (triangles), at full opacity or faded to random
// opacities, through the scene graph, the draw list and the software renderer on an offscreen
// surface, exactly as a headless run draws. Then the game's own: a frame of a run (the director's
// step and the drawing, hard course, best background quality), and the launch of the game to its
// first drawn frame (the application started on in-memory services, the splash's first frame
// stepped and drawn, every picture read and decoded afresh; the process start is not included).
// Beside the run's frame, the memory-bandwidth ceiling for its overdraw (vectorised, on one
// thread and two), and the frame against that ceiling paced at 60 Hz, as the window draws it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>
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

// A run on easy drawn offscreen, the cat in view, played by the autopilot through the touch
// handlers as a finger would; warmed up (every picture decoded, its copies made).
class AutopilotedRun {
 public:
  explicit AutopilotedRun(int bands)
      : services_({1280, 720}),
        canvas_(desktop::OffscreenCanvas::create(1280, 720, bands)),
        game_(bench::newGame(0)),
        pilot_((bench::playOpening(), *game_),
               [](engine::TouchPhase phase, int id, engine::Vec2 point) {
                 engine::Director::instance().dispatchTouch(phase, id, point);
               }) {
    for (int warm = 0; warm < 120; ++warm) {
      frame();
    }
  }

  void frame() {
    pilot_.play();
    engine::Director& director = engine::Director::instance();
    director.mainLoop(bench::kFrame);
    canvas_->renderer().drawScene(*director.getView());
  }

  const void* pixels() const { return canvas_->surface().pixels; }
  const pawsprint::SCENEGame& game() const { return *game_; }

 private:
  bench::Services services_;
  std::unique_ptr<desktop::OffscreenCanvas> canvas_;
  pawsprint::SCENEGame* game_;
  testing_support::Autopilot pilot_;
};

void runScreenFrame(benchmark::State& state) {
  AutopilotedRun run(static_cast<int>(state.range(0)));
  const std::size_t allocationsBefore = testing_support::allocationCount();
  for (auto _ : state) {
    run.frame();
    benchmark::DoNotOptimize(run.pixels());
  }
  // The game's and the renderer's own (SDL's C allocations are not counted).
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(testing_support::allocationCount() - allocationsBefore),
      benchmark::Counter::kAvgIterations);
  state.counters["meters"] = run.game().mMeter;
  state.counters["running"] =
      run.game().mActionState == pawsprint::run::ActionState::Running ? 1 : 0;
  engine::PictureCache::instance().clear();
}

// The run screen's overdraw: the drawn pixels of its draw list over the frame's, after the
// same warm-up as the frames measured.
double runScreenOverdraw() {
  engine::Director& director = engine::Director::instance();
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
  return drawn / (1280.0 * 720.0);
}

// Four pixels at a time: GCC's and Clang's vector extensions (SSE2 here, NEON on ARM), which the
// optimiser keeps whatever its cost model thinks of the plain loop (at -O2 it leaves that scalar).
using FourPixels = std::uint32_t __attribute__((vector_size(16)));

// dst = dst / 2 + src on each byte: one read of each and one write, as a blend streams them.
void blendInto(std::uint32_t* __restrict frame, const std::uint32_t* __restrict picture,
               std::size_t count) {
  constexpr FourPixels kHalf = {0x7f7f7f7fu, 0x7f7f7f7fu, 0x7f7f7f7fu, 0x7f7f7f7fu};
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    FourPixels below;
    FourPixels above;
    std::memcpy(&below, frame + i, sizeof below);
    std::memcpy(&above, picture + i, sizeof above);
    below = ((below >> 1) & kHalf) + above;
    std::memcpy(frame + i, &below, sizeof below);
  }
  for (; i < count; ++i) {
    frame[i] = (frame[i] >> 1 & 0x7f7f7f7fu) + picture[i];
  }
}

// The memory-bandwidth ceiling for a frame of `overdraw`: as many frame-sized layers (the last a
// part of one), each its own memory as every picture is, read and blended into the frame, in
// `bands` bands at once as the renderer draws (a worker thread beside the caller's).
class OverdrawCeiling {
 public:
  OverdrawCeiling(double overdraw, int bands)
      : overdraw_(overdraw),
        layers_(static_cast<std::size_t>(std::ceil(overdraw))),
        frame_(kPixels),
        pictures_(layers_ * kPixels, 0x80402010u) {
    if (bands > 1) {
      worker_ = std::jthread([this](std::stop_token stop) {
        for (int seen = 0;;) {
          round_.wait(seen);
          seen = round_.load();
          if (stop.stop_requested()) {
            return;
          }
          blendPixels(kPixels / 2, kPixels);
          finished_.store(seen);
          finished_.notify_one();
        }
      });
    }
  }

  ~OverdrawCeiling() {
    if (worker_.joinable()) {
      worker_.request_stop();
      round_.fetch_add(1);
      round_.notify_one();
    }
  }

  OverdrawCeiling(const OverdrawCeiling&) = delete;
  OverdrawCeiling& operator=(const OverdrawCeiling&) = delete;

  void blendFrame() {
    if (!worker_.joinable()) {
      blendPixels(0, kPixels);
      return;
    }
    const int round = round_.fetch_add(1) + 1;
    round_.notify_one();
    blendPixels(0, kPixels / 2);
    for (int done = finished_.load(); done != round; done = finished_.load()) {
      finished_.wait(done);
    }
  }

  const std::uint32_t* frame() const { return frame_.data(); }
  double overdraw() const { return overdraw_; }

 private:
  static constexpr std::size_t kPixels = 1280 * 720;

  // Pixels [from, to) of the frame, through every layer.
  void blendPixels(std::size_t from, std::size_t to) {
    for (std::size_t layer = 0; layer < layers_; ++layer) {
      const double share = std::min(1.0, overdraw_ - static_cast<double>(layer));
      const std::size_t end = std::min(to, static_cast<std::size_t>(share * kPixels));
      if (end > from) {
        blendInto(frame_.data() + from, pictures_.data() + layer * kPixels + from, end - from);
      }
    }
  }

  double overdraw_;
  std::size_t layers_;
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint32_t> pictures_;
  std::atomic<int> round_{0};
  std::atomic<int> finished_{0};
  std::jthread worker_;
};

// The ceiling alone, back to back, on one thread and in two bands.
void overdrawCeiling(benchmark::State& state) {
  bench::Services services({1280, 720});
  bench::newGame(0);
  bench::playOpening();
  engine::Director& director = engine::Director::instance();
  for (int warm = 0; warm < 120; ++warm) director.mainLoop(bench::kFrame);
  OverdrawCeiling ceiling(runScreenOverdraw(), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ceiling.blendFrame();
    benchmark::DoNotOptimize(ceiling.frame());
    benchmark::ClobberMemory();
  }
  state.counters["overdraw"] = ceiling.overdraw();
  engine::PictureCache::instance().clear();
}
BENCHMARK(overdrawCeiling)->ArgName("bands")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The run screen's frame against its ceiling, as the window draws them: offscreen, each frame
// (and each blend of the ceiling) on a tick of its own of a 60 Hz clock, so that both start as
// cold in the caches as a paced frame does; the time is the frame's, the ceiling's beside it.
void runScreenFrameAgainstCeiling(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kTick = std::chrono::microseconds(16667);
  const int bands = static_cast<int>(state.range(0));
  AutopilotedRun run(bands);
  OverdrawCeiling ceiling(runScreenOverdraw(), bands);
  auto tick = Clock::now();
  const auto onNextTick = [&](const auto& work) {
    tick += kTick;
    std::this_thread::sleep_until(tick);
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  double ceilingSeconds = 0;
  for (auto _ : state) {
    state.SetIterationTime(onNextTick([&] { run.frame(); }));
    ceilingSeconds += onNextTick([&] { ceiling.blendFrame(); });
    benchmark::DoNotOptimize(run.pixels());
    benchmark::DoNotOptimize(ceiling.frame());
  }
  state.counters["ceiling_ms"] =
      benchmark::Counter(1000 * ceilingSeconds, benchmark::Counter::kAvgIterations);
  state.counters["overdraw"] = ceiling.overdraw();
  state.counters["meters"] = run.game().mMeter;
  engine::PictureCache::instance().clear();
}
BENCHMARK(runScreenFrameAgainstCeiling)
    ->ArgName("bands")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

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
