// One finger (or the mouse, as touch 0) on the screen, in design units.
#pragma once

#include "engine/core/geometry.h"

namespace engine {

struct Touch {
  /// The host's id for the finger; stays the same from began to ended.
  int id = 0;
  /// Where it is now, where it was at the previous event, and where it went down.
  Vec2 location;
  Vec2 previousLocation;
  Vec2 startLocation;

  Vec2 getLocation() const { return location; }
  Vec2 getPreviousLocation() const { return previousLocation; }
  Vec2 getStartLocation() const { return startLocation; }
  int getId() const { return id; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
