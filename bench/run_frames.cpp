// A run's frames for counting instructions under callgrind, which times nothing: the same steady
// run as run_step_bench, stepped a given number of times and left. Two lengths, the difference
// over the extra frames, give the instructions of one frame with the set-up cancelled out.
// Usage: run_frames step|director DIFFICULTY FRAMES
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/run_screen.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: run_frames step|director DIFFICULTY FRAMES\n");
    return 2;
  }
  const bool director = std::string_view(argv[1]) == "director";
  const int difficulty = std::atoi(argv[2]);
  const int frames = std::atoi(argv[3]);
  bench::Services services;
  pawsprint::SCENEGame* game =
      director ? bench::startedGame(difficulty) : bench::runningGame(difficulty);
  for (int frame = 0; frame < frames; ++frame) {
    if (director) {
      engine::Director::instance().mainLoop(bench::kFrame);
    } else {
      game->update(bench::kFrame);
    }
  }
  std::printf("meters %.1f\n", static_cast<double>(game->mMeter));
  return 0;
}
