// A full software-rendered 1280 x 720 frame of the desktop host: N sprites (1,000 and 10,000) of
// 64 design units with soft transparent edges, moving and alpha-blended, drawn unrotated (the copy
// path), rotated (turned copies) or sheared (triangles), at full opacity or faded to random
// opacities, through the scene graph, the draw list and the SDL renderer on an offscreen
// surface, exactly as a headless run draws.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <cmath>
#include <filesystem>
#include <vector>

#include "desktop/headless.h"
#include "desktop/sdl_handles.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/platform/view.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

namespace {

enum class Turn { None, Rotated, Sheared };

// A soft round picture with transparent corners, so blending has edges to work on.
std::string writeBall(const std::filesystem::path& folder) {
  const desktop::SurfaceHandle surface{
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
  director.getView()->setDesignResolution({2048, 1536}, engine::ResolutionPolicy::NoBorder);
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

}  // namespace

BENCHMARK_MAIN();
