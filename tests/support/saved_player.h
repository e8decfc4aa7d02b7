// Reads the player data a program run left in a save file, as the next start would load it.
#pragma once

#include <string>

#include "core/custom_user_default.h"
#include "engine/store/file_store.h"
#include "engine/store/settings_store.h"

namespace testing_support {

/// Loads the player data from `savePath` (a save.dat), hands it to `read`, then leaves the
/// player singleton and the store as they were before: reset and unset.
template <typename Read>
void readSavedPlayer(const std::string& savePath, Read&& read) {
  engine::FileStore store(savePath);
  engine::setSettingsStore(&store);
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  read(static_cast<const pawsprint::CustomUserDefault&>(
      *pawsprint::CustomUserDefault::getInstance()));
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  engine::setSettingsStore(nullptr);
}

}  // namespace testing_support
