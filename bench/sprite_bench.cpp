// Our engine's sprites beside the peers': N moving, alpha-blended sprites (optionally turning)
// on an offscreen 1280 x 720 canvas drawn by the desktop host's software renderer, laid out by
// the peers' xorshift. Each frame steps the director, moves every sprite by its whole-unit
// velocity (wrapping around the edges) and draws the scene. Prints the sum of every sprite's x,
// y and rotation after the frames (whole numbers, so every peer must match it exactly) and the
// time per frame. Usage: sprite_bench N FRAMES SEED [rotated]
#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/peers/ball_picture.h"
#include "bench/peers/peer_common.h"
#include "desktop/headless.h"
#include "desktop/sdl_handles.h"
#include "engine/core/files.h"
#include "engine/platform/view.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMargin = 32;  // half a sprite: a sprite wraps once it is fully off the edge

// The peers' 64 x 64 picture: a colour ramp inside a disc whose edge fades over one pixel.
bool writeBall(const std::filesystem::path& file) {
  const desktop::SurfaceHandle surface{
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
  if (!surface) return false;
  peers::paintBall(static_cast<unsigned char*>(surface->pixels), surface->pitch);
  return IMG_SavePNG(surface.get(), file.c_str()) == 0;
}

struct Mover {
  engine::Sprite* sprite;
  int x, y, vx, vy, rotation;
};

int wrap(int value, int size) {
  if (value < -kMargin) return value + size + 2 * kMargin;
  if (value > size + kMargin) return value - size - 2 * kMargin;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const peers::Run run = peers::parseRun(argc, argv);
  std::string folder = (std::filesystem::temp_directory_path() / "pawsprint-peer-XXXXXX").string();
  if (!mkdtemp(folder.data()) || !writeBall(std::filesystem::path(folder) / "ball.png")) {
    std::fprintf(stderr, "sprite_bench: cannot write the picture\n");
    return 1;
  }
  engine::setDataDirectory(folder);

  engine::Director& director = engine::Director::instance();
  director.reset();
  director.setView(std::make_unique<engine::View>("bench", engine::Size{kWidth, kHeight}));
  director.getView()->setDesignResolution({kWidth, kHeight}, engine::ResolutionPolicy::ExactFit);
  const auto canvas = desktop::OffscreenCanvas::create(kWidth, kHeight);
  if (!canvas) return 1;

  auto scene = engine::Scene::create();
  peers::Xorshift32 random(run.seed);
  std::vector<Mover> movers;
  movers.reserve(static_cast<std::size_t>(run.count));
  for (int i = 0; i < run.count; ++i) {
    auto sprite = engine::Sprite::create("data/ball.png");
    Mover mover{sprite.get(), 0, 0, 0, 0, 0};
    mover.x = random.below(kWidth);
    mover.y = random.below(kHeight);
    mover.vx = random.below(9) - 4;
    mover.vy = random.below(9) - 4;
    mover.rotation = run.rotated ? random.below(360) : 0;
    sprite->setOpacity(static_cast<std::uint8_t>(96 + random.below(160)));
    sprite->setPosition(static_cast<float>(mover.x), static_cast<float>(mover.y));
    sprite->setRotation(static_cast<float>(mover.rotation));
    movers.push_back(mover);
    scene->addChild(std::move(sprite));
  }
  director.runWithScene(std::move(scene));

  const double start = peers::now();
  for (int frame = 0; frame < run.frames; ++frame) {
    director.mainLoop(peers::kFrame);
    for (Mover& mover : movers) {
      mover.x = wrap(mover.x + mover.vx, kWidth);
      mover.y = wrap(mover.y + mover.vy, kHeight);
      mover.sprite->setPosition(static_cast<float>(mover.x), static_cast<float>(mover.y));
      if (run.rotated) {
        mover.rotation = (mover.rotation + 3) % 360;
        mover.sprite->setRotation(static_cast<float>(mover.rotation));
      }
    }
    canvas->renderer().drawScene(*director.getView());
  }
  const double seconds = peers::now() - start;

  double checksum = 0;
  for (const Mover& mover : movers) {
    const engine::Vec2 position = mover.sprite->getPosition();
    checksum += static_cast<double>(position.x) + position.y + mover.sprite->getRotation();
  }
  peers::report(checksum, seconds, run.frames);

  director.reset();
  engine::PictureCache::instance().clear();
  std::filesystem::remove_all(folder);
  return 0;
}
