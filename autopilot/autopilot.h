// An autopilot for tests and demos: it reads the course ahead of the cat from the scene graph
// and plays through the screen's touch handlers exactly as a finger would. It is a player, not a
// rule of the game: it never writes the cat's state or requests.
#pragma once

#include <functional>

#include "engine/core/geometry.h"
#include "game/scene_game.h"

namespace testing_support {

class Autopilot {
 public:
  /// Touches go out through `touch` (phase, finger id, point in design units).
  using TouchSender = std::function<void(engine::TouchPhase, int, engine::Vec2)>;

  Autopilot(const pawsprint::SCENEGame& game, TouchSender touch);

  /// Looks at the course and flicks if something is about to meet the cat. Call once per frame,
  /// before the frame runs.
  void play();

 private:
  enum class Move { None, Jump, Slide, Attack, Shield };
  /// What to do now about the nearest thing ahead, if anything.
  Move decide() const;
  void flick(engine::Vec2 direction);

  const pawsprint::SCENEGame& game_;
  TouchSender touch_;
  int finger_ = 0;
  int coolDown_ = 0;  // frames until the next flick is allowed
};

}  // namespace testing_support
