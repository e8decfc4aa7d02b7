// Our engine's sprites beside the peers': N moving, alpha-blended sprites (optionally turning)
// on an offscreen 1280 x 720 canvas drawn by the desktop host's software renderer, laid out by
// the peers' xorshift. Each frame steps the director, moves every sprite by its whole-unit
// velocity (wrapping around the edges) and draws the scene. Prints the sum of every sprite's x,
// y and rotation after the frames (whole numbers, so every peer must match it exactly) and the
// time per frame. Usage: sprite_bench N FRAMES SEED [rotated]
#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <filesystem>
#include <vector>

#include "bench/peers/ball_picture.h"
#include "bench/peers/peer_common.h"
#include "bench/peers/sprite_layout.h"
#include "desktop/headless.h"
#include "engine/core/files.h"
#include "engine/platform/view.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "sdl/sdl_handles.h"

namespace {

constexpr int kWidth = peers::kCanvasWidth;
constexpr int kHeight = peers::kCanvasHeight;

// The peers' 64 x 64 picture: a colour ramp inside a disc whose edge fades over one pixel.
bool writeBall(const std::filesystem::path& file) {
  const sdl::SurfaceHandle surface{
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
  if (!surface) return false;
  peers::paintBall(static_cast<unsigned char*>(surface->pixels), surface->pitch);
  return IMG_SavePNG(surface.get(), file.c_str()) == 0;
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
  // Two bands at once, as the window draws: LÖVE's software OpenGL draws with two threads too.
  const auto canvas = desktop::OffscreenCanvas::create(kWidth, kHeight, 2);
  if (!canvas) return 1;

  auto scene = engine::Scene::create();
  std::vector<peers::SpriteState> movers = peers::layOutSprites(run);
  std::vector<engine::Sprite*> sprites;
  sprites.reserve(movers.size());
  for (const peers::SpriteState& mover : movers) {
    auto sprite = engine::Sprite::create("data/ball.png");
    sprite->setOpacity(static_cast<std::uint8_t>(mover.opacity));
    sprite->setPosition(static_cast<float>(mover.x), static_cast<float>(mover.y));
    sprite->setRotation(static_cast<float>(mover.rotation));
    sprites.push_back(sprite.get());
    scene->addChild(std::move(sprite));
  }
  director.runWithScene(std::move(scene));

  const double start = peers::now();
  for (int frame = 0; frame < run.frames; ++frame) {
    director.mainLoop(peers::kFrame);
    for (std::size_t i = 0; i < movers.size(); ++i) {
      peers::moveSprite(movers[i], run.rotated);
      sprites[i]->setPosition(static_cast<float>(movers[i].x), static_cast<float>(movers[i].y));
      if (run.rotated) sprites[i]->setRotation(static_cast<float>(movers[i].rotation));
    }
    canvas->renderer().drawScene(*director.getView());
  }
  const double seconds = peers::now() - start;

  // Read back from the sprites, so the engine's own positions are what agree with the peers.
  double checksum = 0;
  for (const engine::Sprite* sprite : sprites) {
    checksum += static_cast<double>(sprite->getPosition().x) + sprite->getPosition().y +
                sprite->getRotation();
  }
  peers::report(checksum, seconds, run.frames);

  director.reset();
  engine::PictureCache::instance().clear();
  std::filesystem::remove_all(folder);
  return 0;
}
