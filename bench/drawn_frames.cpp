// The run screen drawn in software at 1280 x 720 for counting instructions under callgrind: the
// steady run of run_frames (director mode) with each frame also drawn on an offscreen canvas, as
// a headless run or the window draws it. Two lengths, the difference over the extra frames, give
// one frame's instructions with the set-up cancelled out. Usage: drawn_frames DIFFICULTY FRAMES
#include <cstdio>
#include <cstdlib>

#include "bench/run_screen.h"
#include "desktop/headless.h"
#include "engine/render/picture_cache.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: drawn_frames DIFFICULTY FRAMES\n");
    return 2;
  }
  const int difficulty = std::atoi(argv[1]);
  const int frames = std::atoi(argv[2]);
  bench::Services services({1280, 720});
  const auto canvas = desktop::OffscreenCanvas::create(1280, 720);
  if (!canvas) return 1;
  pawsprint::SCENEGame* game = bench::startedGame(difficulty);
  engine::Director& director = engine::Director::instance();
  for (int frame = 0; frame < frames; ++frame) {
    director.mainLoop(bench::kFrame);
    canvas->renderer().drawScene(*director.getView());
  }
  std::printf("meters %.1f\n", static_cast<double>(game->mMeter));
  engine::PictureCache::instance().clear();
  return 0;
}
