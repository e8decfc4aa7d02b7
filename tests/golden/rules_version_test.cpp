// The rules version follows the golden replays: a run proof is verified by the rules it names,
// so a change that moves any golden hash (a change of what the game does) must come with a new
// rules version, and rules_versions.txt keeps each version's hashes.
#include <gtest/gtest.h>

#include <string>

#include "game/run_start.h"
#include "tests/golden/golden_world.h"

namespace golden {
namespace {

std::filesystem::path versionsFile() {
  return std::filesystem::path(PAWSPRINT_GOLDEN_DIR) / "rules_versions.txt";
}

TEST(RulesVersion, NamesTheBlessedGoldenHashes) {
  const auto blessed = readExpected();
  ASSERT_FALSE(blessed.empty());
  const std::string current = std::to_string(pawsprint::run::kRulesVersion);
  EXPECT_EQ(readHashes(versionsFile(), current), blessed)
      << "the golden hashes are not those of rules version " << current
      << ": when the game's behaviour changed on purpose, raise kRulesVersion in "
         "game/run_start.h and add the new version's lines (expected.txt after the version) to "
      << versionsFile();
  // An earlier version with the same hashes would mean the version moved with no change, or
  // that the hashes went back to older rules without the version saying so.
  for (int version = 1; version < pawsprint::run::kRulesVersion; ++version) {
    EXPECT_NE(readHashes(versionsFile(), std::to_string(version)), blessed)
        << "rules version " << version << " has the current golden hashes";
  }
}

}  // namespace
}  // namespace golden
