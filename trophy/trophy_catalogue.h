// The trophies as the game reads them: what each one looks at, the threshold it needs and the fish
// it pays, from the catalogue's rows (catalogue/catalogue.toml). The id (the row's place) indexes
// the player data's trophy flags and store keys and names the pictures (id + 1).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "core/player_data_tables.h"

namespace pawsprint {

class CustomUserDefault;

/// What a trophy's condition reads.
enum class TrophyCondition {
  TotalPlay,         // mTotalPlay >= threshold
  TotalScore,        // mTotalScore >= threshold (meters of all runs)
  TotalCatfood,      // mTotalCatfood >= threshold (fish ever gained)
  TotalJump,         // mTotalJump >= threshold
  TotalSliding,      // mTotalSliding >= threshold
  TotalAttack,       // mTotalAttack >= threshold
  TotalDeffense,     // mTotalDeffense >= threshold
  BestEasy,          // the normal or the secret Easy best >= threshold
  BestNormal,        // the same on Normal
  BestHard,          // the same on Hard
  OwnCats,           // cats 0 to threshold - 1 all owned
  OwnRides,          // rides 0 to threshold - 1 all owned
  OwnBgms,           // music packs 0 to threshold - 1 all owned
  OwnSounds,         // sound packs 0 to threshold - 1 all owned
  TrophiesEarned,    // trophies `first` to threshold - 1 all earned
  EveryOtherTrophy,  // every trophy but this one earned (the catalogue's last row)
  SecretMode,        // the secret variant is switched on at the time of the check
};

struct Trophy {
  TrophyCondition condition;
  int threshold;
  int fishBonus;
  int first = 0;  // TrophiesEarned only: the first trophy id of the range
};

/// The condition named `name` in the catalogue; a name it does not know stops the build (the
/// table below is built at compile time).
constexpr TrophyCondition trophyCondition(std::string_view name) {
  using enum TrophyCondition;
  constexpr std::pair<std::string_view, TrophyCondition> kNames[] = {
      {"TotalPlay", TotalPlay},
      {"TotalScore", TotalScore},
      {"TotalCatfood", TotalCatfood},
      {"TotalJump", TotalJump},
      {"TotalSliding", TotalSliding},
      {"TotalAttack", TotalAttack},
      {"TotalDeffense", TotalDeffense},
      {"BestEasy", BestEasy},
      {"BestNormal", BestNormal},
      {"BestHard", BestHard},
      {"OwnCats", OwnCats},
      {"OwnRides", OwnRides},
      {"OwnBgms", OwnBgms},
      {"OwnSounds", OwnSounds},
      {"TrophiesEarned", TrophiesEarned},
      {"EveryOtherTrophy", EveryOtherTrophy},
      {"SecretMode", SecretMode},
  };
  for (const auto& [known, condition] : kNames) {
    if (known == name) return condition;
  }
  throw "a trophy condition the game does not know";
}

/// The catalogue (catalogue/catalogue.toml), by trophy id. The store keys lie in
/// player_data::kTrophyKeys, same order.
inline constexpr auto kTrophies = [] {
  std::array<Trophy, player_data::kTrophyCount> trophies{};
  for (std::size_t id = 0; id < trophies.size(); ++id) {
    const catalogue::TrophyRow& row = catalogue::kTrophies[id];
    trophies[id] = {trophyCondition(row.condition), row.threshold, row.fish, row.first};
  }
  return trophies;
}();

/// The store key of trophy `id` (0 to kTrophyCount - 1), e.g. "DF_Trophy_Flag_Play01".
constexpr std::string_view trophyKey(int id) {
  return player_data::kTrophyKeys[static_cast<std::size_t>(id)];
}

/// Whether the condition of trophy `id` (0 to kTrophyCount - 1) holds for `data` now; `secretMode`
/// is the secret variant's switch at the time of the check. False for any other id.
bool isTrophyDue(int id, const CustomUserDefault& data, bool secretMode);

}  // namespace pawsprint
