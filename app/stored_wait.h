// Done means stored: a change the player is about to be shown as done (a purchase, a result, a
// bonus) waits until the save's write has landed, with a small "Saving..." plate over the screen
// if that takes more than a moment. A write that failed ends the wait too: the save notice says
// so and the game writes again at the next chance.
#pragma once

#include <functional>

#include "engine/scene/node.h"

namespace pawsprint {

/// Z-order and tag of the plate in the screen: above its popups, below the save notices.
inline constexpr int kSavingZOrder = 99;
inline constexpr int kSavingTag = 899;
/// Seconds a write may take before the plate shows.
inline constexpr double kSavingPlateDelaySeconds = 0.15;

/// Runs `then` at once when the last save is stored (or failed), else once it is; until then
/// `screen` takes no touches. `screen` must outlive the wait (it holds the waiting node).
void whenStored(engine::Node& screen, std::function<void()> then);

}  // namespace pawsprint
