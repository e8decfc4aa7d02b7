// The final state of a golden replay as text: the running scene's node tree in drawing order
// (kind, name, tag, z-order, position, scale, rotation, visibility, opacity, what it shows, running
// actions, the animation playing), the run's numbers when a run is on screen, and the host calls.
// Positions are rounded to a tenth of a design unit and angles and scales to a thousandth, so that
// every build type (sanitised, debug, optimised) writes the same text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/recording_host.h"
#include "engine/scene/node.h"

namespace golden {

/// The node tree below and including `root`, one line a node, children indented by two spaces.
std::string dumpTree(const engine::Node& root);

/// The whole state: the tree of the running scene (or a line saying there is none), the numbers of
/// a run on screen and every host call in order.
std::string dumpState(const std::vector<engine::HostCall>& hostCalls);

/// 64-bit FNV-1a of `bytes`.
std::uint64_t fnv1a(std::string_view bytes);

/// `value` as 16 lowercase hex digits.
std::string hexDigest(std::uint64_t value);

}  // namespace golden
