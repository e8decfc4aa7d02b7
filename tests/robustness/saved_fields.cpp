/*
 * Pairs stored keys with functions that read the matching member of a player record, and fills a
 * record with values to check them on. The list is built once from the save format's tables; where
 * a table does not name its member, an array here supplies it by position. Each reader takes the
 * record as an argument, so one list serves to compare a saved record with a loaded one.
 */
#include "tests/robustness/saved_fields.h"

#include <array>
#include <cstddef>

#include "core/custom_user_default.h"
#include "core/player_data_tables.h"

namespace robustness {
namespace {

using pawsprint::PlayerData;
using namespace pawsprint::player_data;

// A reader of the integer that `field` (a member pointer or an array element) names.
template <typename Select>
std::function<std::string(const PlayerData&)> number(Select select) {
  // The reader holds its own copy of `select`, so it still works after makeSavedFields has
  // returned.
  return [select](const PlayerData& data) { return std::to_string(select(data)); };
}

std::vector<SavedField> makeSavedFields() {
  std::vector<SavedField> fields;
  const auto add = [&fields](std::string_view key, SavedField::Reader show) {
    // An ordinary field has no separate meaning, so the same reader serves as both `show` and
    // `meaning`.
    fields.push_back({std::string(key), show, show});
  };
  const auto addInt = [&add](std::string_view key, int PlayerData::*member) {
    add(key, number([member](const PlayerData& d) { return d.*member; }));
  };
  // A marker is "on" when it holds `token`, or with `inverted` when it does not.
  const auto addMarker = [&fields](std::string_view key, SavedField::Reader show,
                                   std::string_view token, bool inverted) {
    // Foreign text never equals the token, so it reads "off" for a plain marker and "on" for an
    // inverted one. A matching inverted marker gives true != true, which is "off". The token is
    // captured as a view, so its text must outlive the list.
    fields.push_back({std::string(key), show, [show, token, inverted](const PlayerData& d) {
                        return std::string((show(d) == token) != inverted ? "on" : "off");
                      }});
  };

  // Matched with kSelectionFields by index: a reordering on one side alone would read the wrong
  // member under a key, and the compiler would not notice as the types are the same.
  const std::array selections{&PlayerData::mSelectedCat, &PlayerData::mSelectedRide,
                              &PlayerData::mSelectedBgm, &PlayerData::mSelectedSound};
  for (std::size_t i = 0; i < selections.size(); ++i) {
    addInt(kSelectionFields[i].key, selections[i]);
  }
  // Each item has a token of its own: item 2 of a group is compared with kFlagTokens[firstToken +
  // 2].
  for (const BuyFlagGroup& group : kBuyFlagGroups) {
    for (std::size_t id = 0; id < group.keys.size(); ++id) {
      addMarker(
          group.keys[id],
          [kind = group.kind, id](const PlayerData& d) {
            return std::string(pawsprint::buyFlags(d, kind)[id]);
          },
          kFlagTokens[group.firstToken + id], false);
    }
  }
  addInt(kFishFields[0].key, &PlayerData::mCurrentCatfood);
  addInt(kFishFields[1].key, &PlayerData::mTotalCatfood);
  // One index runs over both tables, so kMaxMeterSecretFields must be at least as long as
  // kMaxMeterFields.
  for (std::size_t i = 0; i < kMaxMeterFields.size(); ++i) {
    add(kMaxMeterFields[i].key, number([i](const PlayerData& d) { return d.mMaxMeter[i]; }));
    add(kMaxMeterSecretFields[i].key,
        number([i](const PlayerData& d) { return d.mMaxMeterSecret[i]; }));
  }
  // The order must follow kLifetimeTotalFields, as with the selections above.
  const std::array totals{&PlayerData::mTotalScore,    &PlayerData::mTotalPlay,
                          &PlayerData::mTotalJump,     &PlayerData::mTotalAttack,
                          &PlayerData::mTotalDeffense, &PlayerData::mTotalSliding};
  for (std::size_t i = 0; i < totals.size(); ++i) {
    addInt(kLifetimeTotalFields[i].key, totals[i]);
  }
  for (std::size_t id = 0; id < kTrophyKeys.size(); ++id) {
    // A trophy that is set shows as "1", one that is not as "0".
    add(kTrophyKeys[id], number([id](const PlayerData& d) { return int{d.mTrophyFlag[id]}; }));
  }
  const std::array options{&PlayerData::mOptionFlagBgm, &PlayerData::mOptionFlagSound,
                           &PlayerData::mOptionFlagTapJump, &PlayerData::mOptionFlagCharaEffect,
                           &PlayerData::mOptionFlagTenkouEffect};
  for (std::size_t i = 0; i < options.size(); ++i) {
    add(kOptionFlagKeys[i],
        number([flag = options[i]](const PlayerData& d) { return int{d.*flag}; }));
  }
  addInt(kVolumeFields[0].key, &PlayerData::mOptionBgmVol);
  addInt(kVolumeFields[1].key, &PlayerData::mOptionSoundVol);
  addInt(kTimePlayField.key, &PlayerData::mTimePlay);
  addInt(kLoginBonusTypeField.key, &PlayerData::mLoginBonusType);
  // Both bonus markers are inverted: holding the token means "off", and any other text means "on".
  addMarker(
      kAdvertiseBonusKey, [](const PlayerData& d) { return d.mAdvertiseBonus; },
      kFlagTokens[kAdvertiseBonusToken], true);
  addMarker(
      kReviewBonusKey, [](const PlayerData& d) { return d.mReviewBonus; },
      kFlagTokens[kReviewBonusToken], true);
  addInt(kBgQualityField.key, &PlayerData::mOptionBgQuality);
  for (std::size_t i = 0; i < kFlickLengthFields.size(); ++i) {
    add(kFlickLengthFields[i].key,
        number([i](const PlayerData& d) { return d.mOptionFlickLength[i]; }));
  }
  return fields;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<SavedField>& savedFields() {
  static const std::vector<SavedField> fields = makeSavedFields();
  return fields;
}

void fillMidGame(pawsprint::CustomUserDefault& data) {
  for (const int cat : {1, 3}) data.setBuyChara(true, cat);
  for (const int ride : {2, 4}) data.setBuyRide(true, ride);
  data.setBuyBgm(true, 3);
  data.setBuySound(true, 2);
  // Each selected item is among those bought above: cat 3, ride 4, music 3, sound 2. Keep it so
  // when changing either list.
  data.mSelectedCat = 3;
  data.mSelectedRide = 4;
  data.mSelectedBgm = 3;
  data.mSelectedSound = 2;
  data.mCurrentCatfood = 12'345;
  data.mTotalCatfood = 98'765;
  data.mMaxMeter = {1'520, 830, 412};
  data.mMaxMeterSecret = {0, 95, 0};
  // The six totals differ from one another, so one loaded into another's place would show.
  data.mTotalScore = 48'210;
  data.mTotalPlay = 131;
  data.mTotalJump = 6'012;
  data.mTotalAttack = 1'404;
  data.mTotalDeffense = 77;
  data.mTotalSliding = 2'230;
  for (const std::size_t id : {0, 1, 4, 8, 12, 16, 20, 28, 29, 45}) data.mTrophyFlag[id] = true;
  // Two of the five option flags are written here; the other three keep what the record held.
  data.mOptionFlagBgm = false;
  data.mOptionFlagTapJump = false;
  data.mOptionBgmVol = 40;
  data.mOptionSoundVol = 85;
  // Must fit an int, whose largest value is 2,147,483,647.
  data.mTimePlay = 1'766'400'000;
  data.mLoginBonusType = 3;
  data.setAdvertiseBonus(true);
  data.setReviewBonus(false);
  data.mOptionBgQuality = 1;
  data.mOptionFlickLength = {120, 90, 150, 60};
}

}  // namespace robustness
