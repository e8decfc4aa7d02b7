// Every stored key of the player data with a reader of the field it fills, so that a test can
// say of each field whether it came back as saved without listing the fields by hand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/custom_user_default.h"

namespace robustness {

/// One stored key and the field it loads into, shown as text for comparison and messages.
struct SavedField {
  using Reader = std::function<std::string(const pawsprint::PlayerData&)>;
  std::string key;
  Reader show;  // the field exactly, e.g. a marker's bytes
  /// What the game makes of it: the same as `show` but for the markers of items and bonuses,
  /// which give "owned" / "not owned" and "set" / "clear" (a foreign marker has no other meaning).
  Reader meaning;
};

/// Every key the player data saves except the two version flags, from the save format's tables.
const std::vector<SavedField>& savedFields();

/// Makes `data` (a first-run record) a mid-game one: items bought and equipped, fish, distances,
/// totals, trophies, changed options, the two bonus flags set one way and the other.
void fillMidGame(pawsprint::CustomUserDefault& data);

}  // namespace robustness
