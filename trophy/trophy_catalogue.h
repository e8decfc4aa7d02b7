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
      {TotalPlay, 1, 100},           // 0 Play01
      {TotalPlay, 30, 500},          // 1 Play02
      {TotalPlay, 100, 1500},        // 2 Play03
      {TotalPlay, 300, 3000},        // 3 Play04
      {TotalScore, 3000, 200},       // 4 MeterTotal01
      {TotalScore, 10000, 500},      // 5 MeterTotal02
      {TotalScore, 42000, 1000},     // 6 MeterTotal03
      {TotalScore, 100000, 2500},    // 7 MeterTotal04
      {TotalCatfood, 2500, 100},     // 8 Fish01
      {TotalCatfood, 20000, 500},    // 9 Fish02
      {TotalCatfood, 200000, 1000},  // 10 Fish03
      {TotalCatfood, 500000, 2500},  // 11 Fish04
      {TotalJump, 100, 100},         // 12 Jump01
      {TotalJump, 1000, 500},        // 13 Jump02
      {TotalJump, 3000, 1500},       // 14 Jump03
      {TotalJump, 10000, 2000},      // 15 Jump04
      {TotalSliding, 100, 100},      // 16 Sliding01
      {TotalSliding, 1000, 500},     // 17 Sliding02
      {TotalSliding, 3000, 1500},    // 18 Sliding03
      {TotalSliding, 10000, 2000},   // 19 Sliding04
      {TotalAttack, 100, 300},       // 20 Attack01
      {TotalAttack, 1000, 800},      // 21 Attack02
      {TotalAttack, 3000, 2000},     // 22 Attack03
      {TotalAttack, 10000, 2500},    // 23 Attack04
      {TotalDeffense, 100, 500},     // 24 Deffense01
      {TotalDeffense, 1000, 1000},   // 25 Deffense02
      {TotalDeffense, 3000, 2500},   // 26 Deffense03
      {TotalDeffense, 10000, 3000},  // 27 Deffense04
      {BestEasy, 1000, 100},         // 28 MeterEasy01
      {BestEasy, 2000, 500},         // 29 MeterEasy02
      {BestEasy, 3000, 1500},        // 30 MeterEasy03
      {BestEasy, 4000, 2500},        // 31 MeterEasy04
      {BestNormal, 1000, 300},       // 32 MeterNormal01
      {BestNormal, 2000, 1000},      // 33 MeterNormal02
      {BestNormal, 3000, 2000},      // 34 MeterNormal03
      {BestNormal, 4000, 3500},      // 35 MeterNormal04
      {BestHard, 1000, 500},         // 36 MeterHard01
      {BestHard, 2000, 1500},        // 37 MeterHard02
      {BestHard, 3000, 3000},        // 38 MeterHard03
      {BestHard, 4000, 5000},        // 39 MeterHard04
      // Cat 8 and ride 5 are owned from the start and take no part.
      {OwnCats, 8, 2000},              // 40 ShopCharaAll
      {OwnRides, 5, 2000},             // 41 ShopRideAll
      {OwnBgms, 6, 2000},              // 42 ShopBgmAll
      {OwnSounds, 3, 1000},            // 43 ShopSoundAll
      {TrophiesEarned, 44, 2000, 40},  // 44 ShopAllItem: the four shop trophies
      {SecretMode, 1, 100},            // 45 FindSecret
      {TrophiesEarned, 46, 9000, 0},   // 46 TrophyAll: every other trophy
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
