/*
 * Checks one player record against fixed rules and against the record of the previous check.
 * check() walks a table of counters for range and growth, compares trophies, and asks owns() about
 * each equipped item, gathering a line for every breach instead of stopping at the first. One
 * PlayerInvariants object has to see the records in the order they arose, because last_ is what
 * growth is measured by.
 */
#include "tests/soak/player_invariants.h"

#include <array>
#include <functional>
#include <string_view>

namespace soak {
namespace {

using pawsprint::PlayerData;
using pawsprint::player_data::BuyKind;

constexpr int kCounterMax = 999'999'999;

struct Counter {
  std::string_view name;
  std::function<int(const PlayerData&)> read;
  bool onlyGrows;
};

const std::vector<Counter>& counters() {
  static const std::vector<Counter> table = [] {
    std::vector<Counter> list{
        {"mCurrentCatfood", [](const PlayerData& d) { return d.mCurrentCatfood; }, false},
        {"mTotalCatfood", [](const PlayerData& d) { return d.mTotalCatfood; }, true},
        {"mTotalScore", [](const PlayerData& d) { return d.mTotalScore; }, true},
        {"mTotalPlay", [](const PlayerData& d) { return d.mTotalPlay; }, true},
        {"mTotalJump", [](const PlayerData& d) { return d.mTotalJump; }, true},
        {"mTotalAttack", [](const PlayerData& d) { return d.mTotalAttack; }, true},
        {"mTotalDeffense", [](const PlayerData& d) { return d.mTotalDeffense; }, true},
        {"mTotalSliding", [](const PlayerData& d) { return d.mTotalSliding; }, true},
    };
    static constexpr std::array<std::string_view, 3> kMeterNames{"mMaxMeter[0]", "mMaxMeter[1]",
                                                                 "mMaxMeter[2]"};
    static constexpr std::array<std::string_view, 3> kSecretNames{
        "mMaxMeterSecret[0]", "mMaxMeterSecret[1]", "mMaxMeterSecret[2]"};
    for (std::size_t i = 0; i < kMeterNames.size(); ++i) {
      // The index is captured by value, so each reader keeps its own after the loop ends; the
      // static name arrays keep the views valid.
      list.push_back({kMeterNames[i], [i](const PlayerData& d) { return d.mMaxMeter[i]; }, true});
      list.push_back(
          {kSecretNames[i], [i](const PlayerData& d) { return d.mMaxMeterSecret[i]; }, true});
    }
    return list;
  }();
  return table;
}

struct Equipped {
  std::string_view name;
  BuyKind kind;
  // A pointer to the member, so one loop can read all four ids from whatever record it is given.
  int PlayerData::*id;
};

constexpr std::array<Equipped, 4> kEquipped{{
    {"mSelectedCat", BuyKind::Chara, &PlayerData::mSelectedCat},
    {"mSelectedRide", BuyKind::Ride, &PlayerData::mSelectedRide},
    {"mSelectedBgm", BuyKind::Bgm, &PlayerData::mSelectedBgm},
    {"mSelectedSound", BuyKind::Sound, &PlayerData::mSelectedSound},
}};

std::string text(std::string_view view) {
  return std::string(view);
}

}  // namespace

bool owns(const PlayerData& data, BuyKind kind, int id) {
  const auto& group = pawsprint::player_data::buyFlagGroup(kind);
  const auto flags = pawsprint::buyFlags(data, kind);
  if (id < 0 || static_cast<std::size_t>(id) >= flags.size()) {
    return false;
  }
  const auto index = static_cast<std::size_t>(id);
  // An item is owned when its flag equals the token at its own place: with firstToken 10 and id 2,
  // flags[2] must equal token 12. Any other value counts as not owned.
  return flags[index] == pawsprint::player_data::kFlagTokens[group.firstToken + index];
}

std::vector<std::string> PlayerInvariants::check(const PlayerData& now) {
  std::vector<std::string> broken;
  for (const Counter& counter : counters()) {
    const int value = counter.read(now);
    if (value < 0 || value > kCounterMax) {
      broken.push_back(text(counter.name) + " = " + std::to_string(value) +
                       " is outside 0 ... 999999999");
    }
    // A counter can break both rules: going from 5 to -1 is out of range and a shrink, and gives
    // two lines. On the first call last_ is empty and only the range applies.
    if (last_ && counter.onlyGrows && value < counter.read(*last_)) {
      broken.push_back(text(counter.name) + " shrank from " + std::to_string(counter.read(*last_)) +
                       " to " + std::to_string(value));
    }
  }
  if (last_) {
    for (std::size_t id = 0; id < now.mTrophyFlag.size(); ++id) {
      if (last_->mTrophyFlag[id] && !now.mTrophyFlag[id]) {
        broken.push_back("trophy " + std::to_string(id) + " was taken back");
      }
    }
  }
  for (const Equipped& item : kEquipped) {
    const int id = now.*item.id;
    if (!owns(now, item.kind, id)) {
      broken.push_back(text(item.name) + " = " + std::to_string(id) + " is not owned");
    }
  }
  // Stored even when rules broke, so a drop from 10 to 7 is reported once, not again while it
  // stays at 7.
  last_ = now;
  return broken;
}

}  // namespace soak
