// Reads an armature file (docs/formats.md, section 2) from its bytes. A pure function of the
// bytes, so it can be tested and fuzzed without files; the data store does the file and picture
// work and reports the problems to Diagnostics.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/armature_data.h"

namespace engine {

/// What reading an armature file gave.
struct ArmatureFileContent {
  /// Set when the bytes hold a usable armature, even if some keys had to take their defaults.
  std::optional<ArmatureData> armature;
  /// Every key that was missing, of the wrong type or out of range, with its JSON path; and when
  /// `armature` is empty, why. Empty for a clean file.
  std::vector<std::string> problems;
};

/// Parses a whole armature file. Never throws; values outside their ranges take their defaults.
ArmatureFileContent readArmatureFile(std::string_view bytes);

}  // namespace engine
