// Saving and loading the player data. One walk over the stored fields serves both directions, so
// the save order, the load order and the set of keys cannot drift apart.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "core/custom_user_default.h"
#include "core/player_data_tables.h"
#include "core/scrambled_value.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace pawsprint {
namespace {

using namespace player_data;

constexpr std::string_view kLogTag = "playerdata";

constexpr std::array<std::size_t, kLifetimeTotalCount> kLifetimeTotalSaveOrder{0, 1, 2, 3, 4, 5};

// Visits the fields of the first version in the save format's order, except the lifetime totals,
// which come in `totalsOrder`. The visitor has plainBool, plainInt, scrambledInt and scrambledText.
template <typename Data, typename Visitor>
void walkFirstVersion(Data& data, Visitor& visit, std::span<const std::size_t> totalsOrder) {
  const std::array selections{&data.mSelectedCat, &data.mSelectedRide, &data.mSelectedBgm,
                              &data.mSelectedSound};
  for (std::size_t i = 0; i < selections.size(); ++i) {
    visit.scrambledInt(kSelectionFields[i], *selections[i]);
  }
  for (const BuyFlagGroup& group : kBuyFlagGroups) {
    const auto flags = buyFlags(data, group.kind);
    for (std::size_t id = 0; id < group.keys.size(); ++id) {
      visit.scrambledText(group.keys[id], flags[id]);
    }
  }
  visit.scrambledInt(kFishFields[0], data.mCurrentCatfood);
  visit.scrambledInt(kFishFields[1], data.mTotalCatfood);
  for (std::size_t i = 0; i < kMaxMeterFields.size(); ++i) {
    visit.scrambledInt(kMaxMeterFields[i], data.mMaxMeter[i]);
  }
  for (std::size_t i = 0; i < kMaxMeterSecretFields.size(); ++i) {
    visit.scrambledInt(kMaxMeterSecretFields[i], data.mMaxMeterSecret[i]);
  }
  const std::array totals{&data.mTotalScore,  &data.mTotalPlay,     &data.mTotalJump,
                          &data.mTotalAttack, &data.mTotalDeffense, &data.mTotalSliding};
  for (const std::size_t i : totalsOrder) {
    visit.scrambledInt(kLifetimeTotalFields[i], *totals[i]);
  }
  for (std::size_t id = 0; id < kTrophyKeys.size(); ++id) {
    visit.plainBool(kTrophyKeys[id], data.mTrophyFlag[id]);
  }
  const std::array options{&data.mOptionFlagBgm, &data.mOptionFlagSound, &data.mOptionFlagTapJump,
                           &data.mOptionFlagCharaEffect, &data.mOptionFlagTenkouEffect};
  for (std::size_t i = 0; i < options.size(); ++i) {
    visit.plainBool(kOptionFlagKeys[i], *options[i]);
  }
  visit.plainInt(kVolumeFields[0], data.mOptionBgmVol);
  visit.plainInt(kVolumeFields[1], data.mOptionSoundVol);
  visit.scrambledInt(kTimePlayField, data.mTimePlay);
  visit.scrambledInt(kLoginBonusTypeField, data.mLoginBonusType);
  visit.scrambledText(kAdvertiseBonusKey, data.mAdvertiseBonus);
  visit.scrambledText(kReviewBonusKey, data.mReviewBonus);
}

// The fields added by the second version, without its creation flag.
template <typename Data, typename Visitor>
void walkSecondVersion(Data& data, Visitor& visit) {
  visit.plainInt(kBgQualityField, data.mOptionBgQuality);
  for (std::size_t i = 0; i < kFlickLengthFields.size(); ++i) {
    visit.plainInt(kFlickLengthFields[i], data.mOptionFlickLength[i]);
  }
}

class StoreWriter {
 public:
  explicit StoreWriter(engine::SettingsStore& store) : store_(store) {}

  void plainBool(std::string_view key, bool value) { store_.setBool(key, value); }
  void plainInt(const IntField& field, int value) { store_.setInt(field.key, value); }
  void scrambledInt(const IntField& field, int value) {
    store_.setString(field.key, scrambleInt(value));
  }
  void scrambledText(std::string_view key, const std::string& marker) {
    store_.setString(key, CustomUserDefault::xorString(marker));
  }

 private:
  engine::SettingsStore& store_;
};

// Reads each field; a value the game could never have saved is replaced as its field says, with
// one log line, so that a damaged store neither crashes a scene nor indexes past a table.
class StoreReader {
 public:
  explicit StoreReader(const engine::SettingsStore& store) : store_(store) {}

  void plainBool(std::string_view key, bool& value) { value = store_.getBool(key); }
  void plainInt(const IntField& field, int& value) {
    value = withinRange(field, store_.getInt(field.key));
  }
  void scrambledInt(const IntField& field, int& value) {
    const std::string stored = store_.getString(field.key);
    if (const std::optional<int> decoded = unscrambleInt(stored)) {
      value = withinRange(field, *decoded);
      return;
    }
    value = field.firstRunDefault;
    engine::log(engine::LogLevel::Warning, kLogTag,
                std::string(field.key) + (stored.empty() ? " is missing" : " does not decode") +
                    "; using " + std::to_string(value));
  }
  void scrambledText(std::string_view key, std::string& marker) {
    marker = CustomUserDefault::xorString(store_.getString(key));
  }

 private:
  static int withinRange(const IntField& field, int value) {
    if ((value >= field.min && value <= field.max) || field.outOfRange == OutOfRange::Keep) {
      return value;
    }
    const int replaced = field.firstRunDefault;
    engine::log(engine::LogLevel::Warning, kLogTag,
                std::string(field.key) + " holds " + std::to_string(value) + ", outside " +
                    std::to_string(field.min) + ".." + std::to_string(field.max) + "; using " +
                    std::to_string(replaced));
    return replaced;
  }

  const engine::SettingsStore& store_;
};

// A buy flag is its item's token (owned) or its group's cleared word; anything else (a store
// edited or damaged within a valid checksum) counts as not owned, and the log says so.
void reportUndecodedBuyFlags(PlayerData& data) {
  for (const BuyFlagGroup& group : kBuyFlagGroups) {
    const auto flags = buyFlags(data, group.kind);
    for (std::size_t id = 0; id < group.keys.size(); ++id) {
      const std::string& marker = flags[id];
      if (marker != kFlagTokens[group.firstToken + id] && marker != group.clearedWord) {
        engine::log(engine::LogLevel::Warning, kLogTag,
                    std::string(group.keys[id]) +
                        (marker.empty() ? " is missing" : " does not decode") +
                        "; the item counts as not owned");
      }
    }
  }
}

}  // namespace

bool CustomUserDefault::saveAll() const {
  engine::SettingsStore& store = engine::settingsStore();
  const PlayerData& data = *this;
  StoreWriter writer(store);
  writer.plainBool(kMakeFirstDataKey, mMakeFirstData);
  walkFirstVersion(data, writer, kLifetimeTotalSaveOrder);
  writer.plainBool(kMakeSecondDataKey, mMakeSecondData);
  walkSecondVersion(data, writer);
  return store.flush();
}

void CustomUserDefault::loadFirstVersion() {
  PlayerData& data = *this;
  StoreReader reader(engine::settingsStore());
  walkFirstVersion(data, reader, kLifetimeTotalLoadOrder);
  reportUndecodedBuyFlags(data);
}

void CustomUserDefault::loadSecondVersion() {
  PlayerData& data = *this;
  StoreReader reader(engine::settingsStore());
  walkSecondVersion(data, reader);
}

bool CustomUserDefault::storeHoldsFirstVersionData() const {
  // saveAll writes every scrambled integer as non-empty text, so any of them present means a
  // save exists even though its creation flag reads false.
  const engine::SettingsStore& store = engine::settingsStore();
  const auto present = [&store](const IntField& field) {
    return !store.getString(field.key).empty();
  };
  const auto anyPresent = [&present](const auto& fields) {
    return std::any_of(fields.begin(), fields.end(), present);
  };
  return anyPresent(kSelectionFields) || anyPresent(kFishFields) || anyPresent(kMaxMeterFields) ||
         anyPresent(kMaxMeterSecretFields) || anyPresent(kLifetimeTotalFields) ||
         present(kTimePlayField) || present(kLoginBonusTypeField);
}

}  // namespace pawsprint
