// A replay of the real game that saves often: the title's login bonus, two purchases in the shop,
// and the options left four times with an effect switched (the title saves when it is left, the
// options on Back). It is
// planned by playing the game here first, pressing each button where it is on screen at that
// moment, and every state the game saves on the way is kept, so that a kill test knows each
// state a save file may hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/memory_store.h"

namespace robustness {

struct SavingReplay {
  std::string record;        // the replay file (sdl/replay.h), with the seed
  std::uint64_t frames = 0;  // frames the whole replay takes, the last saves settled
  /// The state each save on the way wrote, one per flush, in order.
  std::vector<engine::MemoryStore::Entries> saves;
};

/// Plays the game from the player data of `start` with `seed`, in English, and records it. Needs
/// the test harness installed (director, data folder, recording audio and host); reports a
/// button it cannot find as a test failure.
SavingReplay planSavingReplay(const engine::MemoryStore::Entries& start, std::uint64_t seed);

}  // namespace robustness
