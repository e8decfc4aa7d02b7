// The sprites with no engine, our floor: the same picture, layout and motion drawn straight with
// SDL2's software renderer on an offscreen 1280 x 720 surface (SDL_RenderCopy, or
// SDL_RenderCopyEx when turning), alpha-blended at each sprite's opacity.
// Usage: sdl_sprite_peer N FRAMES SEED [rotated]
#include <SDL.h>

#include <vector>

#include "bench/peers/ball_picture.h"
#include "bench/peers/peer_common.h"
#include "bench/peers/sprite_layout.h"

namespace {

constexpr int kWidth = peers::kCanvasWidth;
constexpr int kHeight = peers::kCanvasHeight;

// The shared 64 x 64 picture: a colour ramp inside a disc whose edge fades over one pixel.
SDL_Surface* makeBall() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  peers::paintBall(static_cast<unsigned char*>(surface->pixels), surface->pitch);
  return surface;
}

}  // namespace

int main(int argc, char** argv) {
  const peers::Run run = peers::parseRun(argc, argv);
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Surface* ball = makeBall();
  SDL_Texture* texture = renderer && ball ? SDL_CreateTextureFromSurface(renderer, ball) : nullptr;
  if (!texture) {
    std::fprintf(stderr, "sdl_sprite_peer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  std::vector<peers::SpriteState> movers = peers::layOutSprites(run);

  const double start = peers::now();
  for (int frame = 0; frame < run.frames; ++frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (peers::SpriteState& mover : movers) {
      peers::moveSprite(mover, run.rotated);
      // Design y grows upwards; the surface's rows downwards.
      const SDL_FRect destination{static_cast<float>(mover.x - 32),
                                  static_cast<float>(kHeight - mover.y - 32), 64, 64};
      SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(mover.opacity));
      if (run.rotated) {
        SDL_RenderCopyExF(renderer, texture, nullptr, &destination, mover.rotation, nullptr,
                          SDL_FLIP_NONE);
      } else {
        SDL_RenderCopyF(renderer, texture, nullptr, &destination);
      }
    }
    SDL_RenderPresent(renderer);
  }
  const double seconds = peers::now() - start;

  peers::report(peers::spriteChecksum(movers), seconds, run.frames);

  SDL_DestroyTexture(texture);
  SDL_FreeSurface(ball);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return 0;
}
