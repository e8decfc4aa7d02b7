// The mouse wheel over a scroll view: it scrolls the view a finger at that point would drag.
#pragma once

#include "engine/core/geometry.h"

namespace engine {

class Node;

/// Design units one notch of the wheel scrolls.
inline constexpr float kWheelNotchDistance = 120;

/// Scrolls the innermost scroll view that a touch at `point` would reach by `notches` (positive:
/// the wheel turned away from the player, towards the first rows). False when no view is there.
bool scrollWheelAt(Node& root, Vec2 point, float notches);

}  // namespace engine
