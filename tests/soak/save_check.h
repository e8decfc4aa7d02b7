// Reading a save back as the next launch would: the file through a fresh file store, the record
// through the player data's own loading.
#pragma once

#include <string>

#include "core/player_data.h"
#include "engine/store/settings_store.h"

namespace soak {

/// The record the player data loads from `store`. Borrows the live record to load into and gives
/// it back unchanged, so that screens holding it see nothing.
pawsprint::PlayerData loadRecord(engine::SettingsStore& store);

/// What is wrong with the save file at `path` given that `saved` was written to it: empty when
/// it opens cleanly and loads into exactly `saved`, else the damage or the keys that came back
/// otherwise.
std::string readBackProblem(const std::string& path, const pawsprint::PlayerData& saved);

}  // namespace soak
