// The sprites with no engine, our floor: the same picture, layout and motion drawn straight with
// SDL2's software renderer on an offscreen 1280 x 720 surface (SDL_RenderCopy, or
// SDL_RenderCopyEx when turning), alpha-blended at each sprite's opacity.
// Usage: sdl_sprite_peer N FRAMES SEED [rotated]
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/peers/ball_picture.h"
#include "bench/peers/peer_common.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMargin = 32;

struct Mover {
  int x, y, vx, vy, rotation;
  Uint8 opacity;
};

int wrap(int value, int size) {
  if (value < -kMargin) return value + size + 2 * kMargin;
  if (value > size + kMargin) return value - size - 2 * kMargin;
  return value;
}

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

  peers::Xorshift32 random(run.seed);
  std::vector<Mover> movers(static_cast<std::size_t>(run.count));
  for (Mover& mover : movers) {
    mover.x = random.below(kWidth);
    mover.y = random.below(kHeight);
    mover.vx = random.below(9) - 4;
    mover.vy = random.below(9) - 4;
    mover.rotation = run.rotated ? random.below(360) : 0;
    mover.opacity = static_cast<Uint8>(96 + random.below(160));
  }

  const double start = peers::now();
  for (int frame = 0; frame < run.frames; ++frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (Mover& mover : movers) {
      mover.x = wrap(mover.x + mover.vx, kWidth);
      mover.y = wrap(mover.y + mover.vy, kHeight);
      if (run.rotated) mover.rotation = (mover.rotation + 3) % 360;
      // Design y grows upwards; the surface's rows downwards.
      const SDL_FRect destination{static_cast<float>(mover.x - 32),
                                  static_cast<float>(kHeight - mover.y - 32), 64, 64};
      SDL_SetTextureAlphaMod(texture, mover.opacity);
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

  double checksum = 0;
  for (const Mover& mover : movers) {
    checksum += mover.x + mover.y + mover.rotation;
  }
  peers::report(checksum, seconds, run.frames);

  SDL_DestroyTexture(texture);
  SDL_FreeSurface(ball);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return 0;
}
