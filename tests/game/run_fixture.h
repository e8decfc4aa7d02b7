// A run screen built through its own factory in the game harness, with the choices a player
// makes before a run (difficulty, variant, options, cat and ride), and helpers that recycle one
// ground segment with exactly scripted random values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scene_game.h"
#include "tests/support/game_harness.h"

namespace testing_support {

/// What the player chose before the run.
struct RunSetup {
  int difficulty = 0;
  bool secret = false;
  int quality = 2;
  bool weather = false;
  bool charaEffect = false;
  int cat = 0;
  int ride = 0;
  bool languageJp = true;
};

/// A field object as the generator left it: kind and position in its segment.
struct PlacedObject {
  int kind = 0;
  float x = 0;
  float y = 0;
  bool operator==(const PlacedObject&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PlacedObject& object);

class RunScreenTest : public GameHarness {
 protected:
  /// Builds the run screen (random values scripted beforehand are drawn by the construction)
  /// and makes its scene the running one.
  pawsprint::SCENEGame& build(const RunSetup& setup = {});

  /// Moves segment `index` just past the left edge and steps it once, so that it is regenerated
  /// from the generator state as it stands, drawing `script` first. Returns the segment.
  engine::Node& recycle(int index, std::vector<std::uint32_t> script = {});

  /// Lets the course run by itself: the run counts as started and the cat floats far above the
  /// course, so that its collision pass runs every frame and meets nothing.
  void scrollOnly();

  /// The field objects of `segment`, sorted by position then kind (the ground left out).
  static std::vector<PlacedObject> objectsOn(const engine::Node& segment);
  /// How many times the audio heard `text` (an AudioCall text, e.g. "playEffect ... once").
  int callsContaining(const std::string& text) const;

  pawsprint::SCENEGame* game = nullptr;
};

}  // namespace testing_support
