// The cat's motion as functions over the run's state: the jump and fall curves, landing, running
// off an edge, a hit, and the action and jump requests the gestures left. Each function changes
// the state and returns what happened, so the scene plays the poses and sounds that go with it
// and puts the cat's box at the height returned. The box's height itself stays on the scene's
// node (the opening's jump and the revival move it too): the functions that need it take it.
#pragma once

#include <optional>

#include "game/run_state.h"

namespace pawsprint::run {

/// One step of the vertical motion.
struct VerticalStep {
  std::optional<float> height;  // the cat's new height while in the air; none on the ground
  bool jumpBegins = false;      // the first step of a jump: its sound plays
};

/// What a step did to the cat's action.
enum class ActionChange {
  None,     // running, or the action goes on
  Started,  // a requested action began (the state's mActionState), replacing any other
  Ended,    // the action had its time: the cat runs again
};

/// The height of a jump mJumpTime seconds after it left mJumpBaseY.
float jumpHeight(const RunState& state);
/// The height of a fall mJumpTime seconds after the cat ran off an edge at mJumpBaseY.
float fallHeight(const RunState& state);

/// Advances a jump or a fall by `dt` seconds; a cat on the ground does not move.
VerticalStep moveVertically(RunState& state, float dt);

/// The cat's body meets a surface whose top is `top`: a cat in the air lands and gets its jumps
/// back. Returns the height it now stands at, or none if it was not in the air.
std::optional<float> land(RunState& state, float top);

/// Nothing carried the cat this step at `height`: one standing falls, which counts as one jump
/// used. Returns whether it began to fall.
bool runOffEdge(RunState& state, float height);

/// Something hurt the cat: the run stops advancing until the hit is handled.
void takeHit(RunState& state);

/// Starts a requested action at once (replacing the one running), else ages the running one and
/// ends it once it has lasted mActionTime.
ActionChange advanceAction(RunState& state, float dt);

/// Serves a pending jump request from `height` if a jump is left; without one the request waits
/// up to kJumpRequestSeconds for a landing. Returns whether a jump started.
bool serveJumpRequest(RunState& state, float dt, float height);

}  // namespace pawsprint::run
