#include "core/custom_user_default.h"

#include <algorithm>
#include <memory>

#include "core/singleton.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace pawsprint {
namespace {

using namespace player_data;

constexpr std::string_view kLogTag = "playerdata";

// The first version's 01:01:01 local time on 3 February 1900: in every time zone a time before the
// oldest that an int of seconds holds (13 December 1901), so it is stored as the conversion's
// error value, -1, equally in the past. Taken as that value, not asked of mktime: the web build's
// mktime wraps such a time into 32 bits (a date in 2036) instead of failing.
constexpr int firstRunTimePlay() {
  return kTimeBeforeAnyLogin;
}

// saveAll writes every flick length and none can be 0, so one present (or a quality other than 0)
// means the second version's fields were saved even though their creation flag reads false.
bool storeHoldsSecondVersionData(const engine::SettingsStore& store) {
  return store.getInt(kBgQualityField.key) != 0 ||
         std::any_of(kFlickLengthFields.begin(), kFlickLengthFields.end(),
                     [&store](const IntField& field) { return store.getInt(field.key) != 0; });
}

std::string_view token(std::size_t index) {
  return kFlagTokens[index];
}

}  // namespace

CustomUserDefault* CustomUserDefault::getInstance() {
  return SingletonSlot<CustomUserDefault>::get(
      [] { return std::make_unique<CustomUserDefault>(ConstructionKey{}); });
}

void CustomUserDefault::resetInstanceForTesting() {
  SingletonSlot<CustomUserDefault>::reset();
}

void CustomUserDefault::initialize() {
  // Key names and tokens are program constants (player_data_tables.h); nothing to fill here.
  const engine::SettingsStore& store = engine::settingsStore();
  mMakeFirstData = store.getBool(kMakeFirstDataKey);
  mMakeSecondData = store.getBool(kMakeSecondDataKey);

  if (!mMakeFirstData && storeHoldsFirstVersionData()) {
    // Defaults here would overwrite the player's progress at the next save.
    engine::log(engine::LogLevel::Warning, kLogTag,
                "DF_Make_First_Data is missing but saved data is present; loading it");
    mMakeFirstData = true;
  }
  if (mMakeFirstData) {
    loadFirstVersion();
  } else {
    createFirstVersionDefaults();
    mMakeFirstData = true;
  }
  if (!mMakeSecondData && storeHoldsSecondVersionData(store)) {
    // Defaults here would reset the player's options at the next save.
    engine::log(engine::LogLevel::Warning, kLogTag,
                "DF_Make_Second_Data is missing but saved options are present; loading them");
    mMakeSecondData = true;
  }
  if (mMakeSecondData) {
    loadSecondVersion();
  } else {
    createSecondVersionDefaults();
    mMakeSecondData = true;
  }
}

void CustomUserDefault::createFirstVersionDefaults() {
  mSelectedCat = kSelectionFields[0].firstRunDefault;
  mSelectedRide = kSelectionFields[1].firstRunDefault;
  mSelectedBgm = kSelectionFields[2].firstRunDefault;
  mSelectedSound = kSelectionFields[3].firstRunDefault;
  for (const BuyFlagGroup& group : kBuyFlagGroups) {
    for (std::size_t id = 0; id < group.keys.size(); ++id) {
      setBuyFlag(group.kind, group.ownedAtFirstRun[id], static_cast<int>(id));
    }
  }
  mCurrentCatfood = 0;
  mTotalCatfood = 0;
  mMaxMeter.fill(0);
  mMaxMeterSecret.fill(0);
  mTotalScore = mTotalPlay = mTotalJump = mTotalAttack = mTotalDeffense = mTotalSliding = 0;
  mTrophyFlag.fill(false);
  mOptionFlagBgm = mOptionFlagSound = mOptionFlagTapJump = true;
  mOptionFlagCharaEffect = mOptionFlagTenkouEffect = true;
  mOptionBgmVol = kVolumeFields[0].firstRunDefault;
  mOptionSoundVol = kVolumeFields[1].firstRunDefault;
  mTimePlay = firstRunTimePlay();
  mLoginBonusType = kLoginBonusTypeField.firstRunDefault;
  setAdvertiseBonus(false);
  setReviewBonus(false);
}

void CustomUserDefault::createSecondVersionDefaults() {
  mOptionBgQuality = kBgQualityField.firstRunDefault;
  for (std::size_t i = 0; i < kFlickLengthFields.size(); ++i) {
    mOptionFlickLength[i] = kFlickLengthFields[i].firstRunDefault;
  }
}

bool CustomUserDefault::getBuyFlag(BuyKind kind, int id) const {
  const BuyFlagGroup& group = buyFlagGroup(kind);
  if (id < 0 || static_cast<std::size_t>(id) >= group.keys.size()) {
    return false;
  }
  const auto index = static_cast<std::size_t>(id);
  const PlayerData& data = *this;
  return buyFlags(data, kind)[index] == token(group.firstToken + index);
}

void CustomUserDefault::setBuyFlag(BuyKind kind, bool owned, int id) {
  const BuyFlagGroup& group = buyFlagGroup(kind);
  if (id < 0 || static_cast<std::size_t>(id) >= group.keys.size()) {
    return;
  }
  const auto index = static_cast<std::size_t>(id);
  PlayerData& data = *this;
  buyFlags(data, kind)[index] = owned ? token(group.firstToken + index) : group.clearedWord;
}

bool CustomUserDefault::getBuyChara(int id) const {
  return getBuyFlag(BuyKind::Chara, id);
}
bool CustomUserDefault::getBuyRide(int id) const {
  return getBuyFlag(BuyKind::Ride, id);
}
bool CustomUserDefault::getBuyBgm(int id) const {
  return getBuyFlag(BuyKind::Bgm, id);
}
bool CustomUserDefault::getBuySound(int id) const {
  return getBuyFlag(BuyKind::Sound, id);
}
void CustomUserDefault::setBuyChara(bool owned, int id) {
  setBuyFlag(BuyKind::Chara, owned, id);
}
void CustomUserDefault::setBuyRide(bool owned, int id) {
  setBuyFlag(BuyKind::Ride, owned, id);
}
void CustomUserDefault::setBuyBgm(bool owned, int id) {
  setBuyFlag(BuyKind::Bgm, owned, id);
}
void CustomUserDefault::setBuySound(bool owned, int id) {
  setBuyFlag(BuyKind::Sound, owned, id);
}

// A bonus flag runs the other way round: it is set whenever it does not hold its token.
bool CustomUserDefault::getAdvertiseBonus() const {
  return mAdvertiseBonus != token(kAdvertiseBonusToken);
}
bool CustomUserDefault::getReviewBonus() const {
  return mReviewBonus != token(kReviewBonusToken);
}
void CustomUserDefault::setAdvertiseBonus(bool paid) {
  mAdvertiseBonus = paid ? kAdvertiseBonusOn : token(kAdvertiseBonusToken);
}
void CustomUserDefault::setReviewBonus(bool answered) {
  mReviewBonus = answered ? kReviewBonusOn : token(kReviewBonusToken);
}

int CustomUserDefault::getTrophyPoint() const {
  return static_cast<int>(std::count(mTrophyFlag.begin(), mTrophyFlag.end(), true));
}

}  // namespace pawsprint
