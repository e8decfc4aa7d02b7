// What must hold of the player data after every step of the soak, alone and against the record
// seen before: counters within 0 ... 999,999,999, fish ever gained, best distances and lifetime
// totals never shrinking, trophies never taken back, and every equipped item owned.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/player_data.h"

namespace soak {

class PlayerInvariants {
 public:
  /// Every rule `now` breaks, alone or against the record of the previous call, one line each;
  /// empty when all hold. `now` becomes the record the next call compares with.
  std::vector<std::string> check(const pawsprint::PlayerData& now);

 private:
  std::optional<pawsprint::PlayerData> last_;
};

/// Whether item `id` of `kind` is owned in `data`; false for an id outside its table.
bool owns(const pawsprint::PlayerData& data, pawsprint::player_data::BuyKind kind, int id);

}  // namespace soak
