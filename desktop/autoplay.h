// `pawsprint --autoplay`: straight into a run of one difficulty, played by the autopilot through
// the same touch handlers a finger uses, its touches delivered by the session like a finger's (so
// its runs have proofs like a player's). A demo and a test tool, not part of the game's rules.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/geometry.h"
#include "engine/input/touch.h"

namespace testing_support {
class Autopilot;
}

namespace pawsprint {
class SCENEGame;
}

namespace desktop {

class Autoplay {
 public:
  using Touch = std::function<void(engine::TouchPhase phase, int id, engine::Vec2 point)>;

  /// `difficulty`: 0 Easy, 1 Normal, 2 Hard; `touch` delivers the autopilot's touches.
  Autoplay(int difficulty, Touch touch);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  /// After the launch: replaces the first screen with a run of the difficulty.
  void start();
  /// Every frame before it runs: the autopilot looks at the course and flicks.
  void beforeFrame();

 private:
  int difficulty_;
  Touch touch_;
  const pawsprint::SCENEGame* game_ = nullptr;
  std::unique_ptr<testing_support::Autopilot> pilot_;
};

}  // namespace desktop
