// The host methods by which the game reports a run's start and end, wired to a session's proof
// recorder: each finished run's proof goes to `onProof` (the online ranking's queue).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/host/host_bridge.h"
#include "sdl/session.h"

namespace sdl {

struct RunProofMethods {
  std::string_view className;
  std::string_view began;
  std::string_view ended;
  std::string_view textSignature;
};

/// Registers the two methods of `names` on `bridge`; `session` must outlive the bridge's use.
void registerRunProofMethods(engine::HostBridge& bridge, const RunProofMethods& names,
                             Session& session, std::function<void(std::string)> onProof);

}  // namespace sdl
