// The node-update workload's three actions, as the engine runs them: an eased move of 40 units
// there and back (1 s each way), a full turn every 2 s, and a pulse to 1.2 and back (0.5 s each).
#pragma once

#include <memory>

#include "engine/action/actions.h"

namespace peers {

/// The eased move there and back, forever.
inline std::unique_ptr<engine::Action> backAndForthMove() {
  return engine::repeatForever(
      engine::sequence(engine::easeSineInOut(engine::moveBy(1.0, {40, 0})),
                       engine::easeSineInOut(engine::moveBy(1.0, {-40, 0}))));
}

/// A full turn every two seconds, forever.
inline std::unique_ptr<engine::Action> spin() {
  return engine::repeatForever(engine::rotateBy(2.0, 360));
}

/// Growing to 1.2 and back, forever.
inline std::unique_ptr<engine::Action> pulse() {
  return engine::repeatForever(
      engine::sequence(engine::scaleTo(0.5, 1.2f), engine::scaleTo(0.5, 1.0f)));
}

}  // namespace peers
