// Everything the game keeps between launches, as a plain value. CustomUserDefault is the one
// live record of it; scenes read and change these fields directly and save at their save points.
// Each field is named after its store key (mCurrentCatfood for "DF_Current_Catfood").
#pragma once

#include <array>
#include <span>
#include <string>
#include <type_traits>

#include "core/player_data_tables.h"

namespace pawsprint {

struct PlayerData {
  bool mMakeFirstData = false;  // the first-version fields have been created
  int mSelectedCat = 0;         // equipped cat id 0-8
  int mSelectedRide = 0;        // equipped ride id 0-5
  int mSelectedBgm = 0;         // equipped music pack id 0-5
  int mSelectedSound = 0;       // equipped sound pack id 0-2
  // Owned markers by id; read and written through the buy-flag accessors.
  std::array<std::string, player_data::kCatCount> mBuyFlagChara{};
  std::array<std::string, player_data::kRideCount> mBuyFlagRide{};
  std::array<std::string, player_data::kBgmCount> mBuyFlagBgm{};
  std::array<std::string, player_data::kSoundCount> mBuyFlagSound{};
  int mCurrentCatfood = 0;  // fish held, the currency
  int mTotalCatfood = 0;    // fish ever gained; spending does not lower it
  std::array<int, player_data::kDifficultyCount> mMaxMeter{};        // best meters, by difficulty
  std::array<int, player_data::kDifficultyCount> mMaxMeterSecret{};  // the same, secret variant
  int mTotalScore = 0;                                               // meters of all runs together
  int mTotalPlay = 0;                                                // runs played
  int mTotalJump = 0;                                                // jumps made
  int mTotalAttack = 0;                                              // attacks made
  int mTotalDeffense = 0;                                            // shield actions made
  int mTotalSliding = 0;                                             // slides made
  std::array<bool, player_data::kTrophyCount> mTrophyFlag{};         // earned, by trophy id
  bool mOptionFlagBgm = false;
  bool mOptionFlagSound = false;
  bool mOptionFlagTapJump = false;       // a touch without a flick jumps
  bool mOptionFlagCharaEffect = false;   // character effects shown
  bool mOptionFlagTenkouEffect = false;  // weather effects shown
  int mOptionBgmVol = 0;                 // percent 0-100
  int mOptionSoundVol = 0;               // percent 0-100
  std::string mAdvertiseBonus;           // today's share bonus paid; through the bonus accessors
  std::string mReviewBonus;              // review request answered; through the bonus accessors
  int mTimePlay = 0;                     // calendar time (seconds) of the last daily login bonus
  int mLoginBonusType = 0;               // consecutive-day login bonus step last paid, 0-5
  bool mMakeSecondData = false;          // the second-version fields have been created
  int mOptionBgQuality = 0;              // background quality 0-2
  std::array<int, player_data::kFlickDirectionCount> mOptionFlickLength{};  // Up, Right, Down, Left

  bool operator==(const PlayerData&) const = default;
};

/// The buy flags of `kind` in `data` (a PlayerData, const or not), indexed by id.
template <typename Data>
requires std::is_same_v<std::remove_const_t<Data>, PlayerData>
auto buyFlags(Data& data, player_data::BuyKind kind) {
  using Text = std::conditional_t<std::is_const_v<Data>, const std::string, std::string>;
  switch (kind) {
    case player_data::BuyKind::Chara:
      return std::span<Text>(data.mBuyFlagChara);
    case player_data::BuyKind::Ride:
      return std::span<Text>(data.mBuyFlagRide);
    case player_data::BuyKind::Bgm:
      return std::span<Text>(data.mBuyFlagBgm);
    case player_data::BuyKind::Sound:
      break;
  }
  return std::span<Text>(data.mBuyFlagSound);
}

}  // namespace pawsprint
