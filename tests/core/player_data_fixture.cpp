/*
 * Builds, prints and resets the player records that the player-data tests compare. One function
 * fills a record with values chosen so that mixed-up or lost fields show, and another turns a
 * record into labelled text for failure messages. The fixture's helpers work on global state: the
 * installed settings store and the CustomUserDefault singleton, which has to be reset whenever the
 * store beneath it changes.
 */
#include "tests/core/player_data_fixture.h"

#include <climits>
#include <sstream>

#include "core/counter.h"
#include "engine/store/memory_store.h"

namespace pawsprint::testing {

void fillDistinct(CustomUserDefault& data, int variant) {
  // The first draw tests 1 for variant 0 (false) and 2 for variant 1 (true), and the two stay
  // opposite from there. That holds just while both variants make the same number of draws in the
  // same order, so no nextBool() call may depend on the variant.
  int flip = variant;
  const auto nextBool = [&flip] { return ++flip % 2 == 0; };
  // Variant 0 counts from 1001 and variant 1 from 2001, so the ranges stay apart while a variant
  // draws fewer than 1000 numbers.
  int next = 1000 * (variant + 1);
  const auto nextInt = [&next] { return ++next; };

  data.mMakeFirstData = true;
  data.mSelectedCat = variant == 0 ? 8 : 3;
  data.mSelectedRide = variant == 0 ? 5 : 2;
  data.mSelectedBgm = variant == 0 ? 5 : 1;
  data.mSelectedSound = variant == 0 ? 2 : 1;
  // The flag comes before the id in these setters; bool and int convert silently, so swapped
  // arguments would still compile.
  for (int id = 0; id < player_data::kCatCount; ++id) data.setBuyChara(nextBool(), id);
  for (int id = 0; id < player_data::kRideCount; ++id) data.setBuyRide(nextBool(), id);
  for (int id = 0; id < player_data::kBgmCount; ++id) data.setBuyBgm(nextBool(), id);
  for (int id = 0; id < player_data::kSoundCount; ++id) data.setBuySound(nextBool(), id);
  // Variant 0 puts both counters at the top of the range but one apart, so that exchanging them is
  // still noticed.
  data.mCurrentCatfood = variant == 0 ? kCounterMax : nextInt();
  data.mTotalCatfood = variant == 0 ? kCounterMax - 1 : nextInt();
  for (int& meter : data.mMaxMeter) meter = nextInt();
  for (int& meter : data.mMaxMeterSecret) meter = nextInt();
  for (int* total : {&data.mTotalScore, &data.mTotalPlay, &data.mTotalJump, &data.mTotalAttack,
                     &data.mTotalDeffense, &data.mTotalSliding}) {
    *total = nextInt();
  }
  for (bool& trophy : data.mTrophyFlag) trophy = nextBool();
  for (bool* option : {&data.mOptionFlagBgm, &data.mOptionFlagSound, &data.mOptionFlagTapJump,
                       &data.mOptionFlagCharaEffect, &data.mOptionFlagTenkouEffect}) {
    *option = nextBool();
  }
  data.mOptionBgmVol = variant == 0 ? 0 : 100;
  data.mOptionSoundVol = variant == 0 ? 100 : 1;
  data.setAdvertiseBonus(variant == 0);
  data.setReviewBonus(variant != 0);
  data.mTimePlay = variant == 0 ? INT_MIN : 1'718'000'000;
  data.mLoginBonusType = variant == 0 ? 5 : 3;
  data.mMakeSecondData = true;
  data.mOptionBgQuality = variant == 0 ? 0 : 1;
  // Within a variant the four lengths differ, and each position changes between variants, so
  // swapped or stale elements show up.
  data.mOptionFlickLength =
      variant == 0 ? std::array{10, 700, 333, 47} : std::array{700, 10, 101, 99};
}

std::string describe(const PlayerData& data) {
  std::ostringstream out;
  const auto list = [&out](const char* name, const auto& values) {
    out << name << ':';
    for (const auto& value : values) out << ' ' << value;
    out << '\n';
  };
  out << "makeFirst " << data.mMakeFirstData << " makeSecond " << data.mMakeSecondData << '\n'
      << "selected " << data.mSelectedCat << ' ' << data.mSelectedRide << ' ' << data.mSelectedBgm
      << ' ' << data.mSelectedSound << '\n';
  list("buyChara", data.mBuyFlagChara);
  list("buyRide", data.mBuyFlagRide);
  list("buyBgm", data.mBuyFlagBgm);
  list("buySound", data.mBuyFlagSound);
  out << "catfood " << data.mCurrentCatfood << ' ' << data.mTotalCatfood << '\n';
  list("maxMeter", data.mMaxMeter);
  list("maxMeterSecret", data.mMaxMeterSecret);
  out << "totals " << data.mTotalScore << ' ' << data.mTotalPlay << ' ' << data.mTotalJump << ' '
      << data.mTotalAttack << ' ' << data.mTotalDeffense << ' ' << data.mTotalSliding << '\n';
  list("trophies", data.mTrophyFlag);
  // The five options print as adjacent digits, 1 for true and 0 for false, in the order listed
  // here.
  out << "options " << data.mOptionFlagBgm << data.mOptionFlagSound << data.mOptionFlagTapJump
      << data.mOptionFlagCharaEffect << data.mOptionFlagTenkouEffect << " volumes "
      << data.mOptionBgmVol << ' ' << data.mOptionSoundVol << '\n'
      << "bonus '" << data.mAdvertiseBonus << "' '" << data.mReviewBonus << "' time "
      << data.mTimePlay << " step " << data.mLoginBonusType << '\n'
      << "quality " << data.mOptionBgQuality << '\n';
  list("flick", data.mOptionFlickLength);
  return out.str();
}

// Order matters: the singleton is dropped after the empty store goes in, so that it loads from
// that store, and again before the old store returns, so that the next getInstance() does not see
// first-run data. The record is copied by value to outlive the second reset, and the local store
// is uninstalled before it goes out of scope.
PlayerData PlayerDataTest::firstRunRecord() {
  engine::MemoryStore empty;
  engine::SettingsStore* const installed = &engine::settingsStore();
  engine::setSettingsStore(&empty);
  CustomUserDefault::resetInstanceForTesting();
  const PlayerData record = *CustomUserDefault::getInstance();
  CustomUserDefault::resetInstanceForTesting();
  engine::setSettingsStore(installed);
  return record;
}

void PlayerDataTest::erase(std::string_view key) {
  engine::MemoryStore::Entries entries = store.entries();
  // A key that is not there fails the test and leaves the store as it was. The assertion returns
  // from this helper alone, so the calling test carries on.
  ASSERT_EQ(entries.erase(std::string(key)), 1u) << key;
  store.replaceEntries(std::move(entries));
}

}  // namespace pawsprint::testing
