// Reads a particle file (an XML property list, docs/formats.md section 3) from its bytes. A pure
// function of the bytes, so it can be tested and fuzzed without files; ParticleSystem::create
// does the file and picture work and reports the problems to Diagnostics.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particle/particle_config.h"

namespace engine {

/// What reading a particle file gave.
struct ParticleFileContent {
  /// Set when the file gives a usable system, even if some keys had to take their defaults.
  std::optional<ParticleConfig> config;
  /// Every key that was missing, of the wrong type or out of range; and when `config` is empty,
  /// why. Empty for a clean file.
  std::vector<std::string> problems;
};

/// Parses a whole particle file. Never throws; values that do not parse take their defaults.
ParticleFileContent readParticleFile(std::string_view bytes);

}  // namespace engine
