// `pawsprint --autoplay`: straight into a run of one difficulty, played by the autopilot through
// the same touch handlers a finger uses. A demo and a test tool, not part of the game's rules.
#pragma once

#include <memory>

namespace testing_support {
class Autopilot;
}

namespace pawsprint {
class SCENEGame;
}

namespace desktop {

class Autoplay {
 public:
  /// `difficulty`: 0 Easy, 1 Normal, 2 Hard.
  explicit Autoplay(int difficulty);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  /// After the launch: replaces the first screen with a run of the difficulty.
  void start();
  /// Every frame before it runs: the autopilot looks at the course and flicks.
  void beforeFrame();

 private:
  int difficulty_;
  const pawsprint::SCENEGame* game_ = nullptr;
  std::unique_ptr<testing_support::Autopilot> pilot_;
};

}  // namespace desktop
