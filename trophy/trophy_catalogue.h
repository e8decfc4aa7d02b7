// The 47 trophies as data: what each one looks at, the threshold it needs and the fish it pays.
// Trophies come in ten groups of four steps of one statistic, then seven single trophies; the id
// (0-46) indexes the player data's trophy flags and store keys and names the pictures (id + 1).
#pragma once

#include <array>
#include <string_view>

#include "core/player_data_tables.h"

namespace pawsprint {

class CustomUserDefault;

/// What a trophy's condition reads.
enum class TrophyCondition {
  TotalPlay,       // mTotalPlay >= threshold
  TotalScore,      // mTotalScore >= threshold (meters of all runs)
  TotalCatfood,    // mTotalCatfood >= threshold (fish ever gained)
  TotalJump,       // mTotalJump >= threshold
  TotalSliding,    // mTotalSliding >= threshold
  TotalAttack,     // mTotalAttack >= threshold
  TotalDeffense,   // mTotalDeffense >= threshold
  BestEasy,        // the normal or the secret Easy best >= threshold
  BestNormal,      // the same on Normal
  BestHard,        // the same on Hard
  OwnCats,         // cats 0 to threshold - 1 all owned
  OwnRides,        // rides 0 to threshold - 1 all owned
  OwnBgms,         // music packs 0 to threshold - 1 all owned
  OwnSounds,       // sound packs 0 to threshold - 1 all owned
  TrophiesEarned,  // trophies `first` to threshold - 1 all earned
  SecretMode,      // the secret variant is switched on at the time of the check
};

struct Trophy {
  TrophyCondition condition;
  int threshold;
  int fishBonus;
  int first = 0;  // TrophiesEarned only: the first trophy id of the range
};

/// The catalogue, by trophy id. The store keys lie in player_data::kTrophyKeys, same order.
inline constexpr auto kTrophies = [] {
  using enum TrophyCondition;
  return std::array<Trophy, player_data::kTrophyCount>{{
      {TotalPlay, 1, 100},
      {TotalPlay, 30, 500},
      {TotalPlay, 100, 1500},
      {TotalPlay, 300, 3000},
      {TotalScore, 3000, 200},
      {TotalScore, 10000, 500},
      {TotalScore, 42000, 1000},
      {TotalScore, 100000, 2500},
      {TotalCatfood, 2500, 100},
      {TotalCatfood, 20000, 500},
      {TotalCatfood, 200000, 1000},
      {TotalCatfood, 500000, 2500},
      {TotalJump, 100, 100},
      {TotalJump, 1000, 500},
      {TotalJump, 3000, 1500},
      {TotalJump, 10000, 2000},
      {TotalSliding, 100, 100},
      {TotalSliding, 1000, 500},
      {TotalSliding, 3000, 1500},
      {TotalSliding, 10000, 2000},
      {TotalAttack, 100, 300},
      {TotalAttack, 1000, 800},
      {TotalAttack, 3000, 2000},
      {TotalAttack, 10000, 2500},
      {TotalDeffense, 100, 500},
      {TotalDeffense, 1000, 1000},
      {TotalDeffense, 3000, 2500},
      {TotalDeffense, 10000, 3000},
      {BestEasy, 1000, 100},
      {BestEasy, 2000, 500},
      {BestEasy, 3000, 1500},
      {BestEasy, 4000, 2500},
      {BestNormal, 1000, 300},
      {BestNormal, 2000, 1000},
      {BestNormal, 3000, 2000},
      {BestNormal, 4000, 3500},
      {BestHard, 1000, 500},
      {BestHard, 2000, 1500},
      {BestHard, 3000, 3000},
      {BestHard, 4000, 5000},
      // Cat 8 and ride 5 are owned from the start and take no part.
      {OwnCats, 8, 2000},
      {OwnRides, 5, 2000},
      {OwnBgms, 6, 2000},
      {OwnSounds, 3, 1000},
      {TrophiesEarned, 44, 2000, 40},  // ShopAllItem: the four shop trophies
      {SecretMode, 1, 100},
      {TrophiesEarned, 46, 9000, 0},  // TrophyAll: every other trophy
  }};
}();

/// The store key of trophy `id` (0-46), e.g. "DF_Trophy_Flag_Play01".
constexpr std::string_view trophyKey(int id) {
  return player_data::kTrophyKeys[static_cast<std::size_t>(id)];
}

/// Whether the condition of trophy `id` (0-46) holds for `data` now; `secretMode` is the
/// secret variant's switch at the time of the check. False for any other id.
bool isTrophyDue(int id, const CustomUserDefault& data, bool secretMode);

}  // namespace pawsprint
