/*
 * Takes trophies through the catalogue's rules by setting player data short of what a trophy asks
 * for, then up to it, and comparing whether it is due, along with its key and fish bonus. Tables
 * supply the cases for statistics (ids 0 to 27), best distances (28 to 39) and shop groups (40 to
 * 43); trophies 44 to 46 have tests of their own. The fixture's tests work on one shared
 * player-data object, so the table loops undo changes that would disturb later rows. The last test
 * checks picture paths and needs no player data.
 */
#include "trophy/trophy_catalogue.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "tests/trophy/trophy_fixture.h"
#include "trophy/trophy_pictures.h"

namespace {

using pawsprint::PlayerData;

struct StatisticCase {
  int id;
  std::string_view key;
  // A pointer to member lets one loop write a different statistic for each row; it can be applied
  // to data() because that object is also a PlayerData.
  int PlayerData::*field;
  int threshold;
  int bonus;
};

constexpr StatisticCase kStatisticCases[] = {
    {0, "DF_Trophy_Flag_Play01", &PlayerData::mTotalPlay, 1, 100},
    {1, "DF_Trophy_Flag_Play02", &PlayerData::mTotalPlay, 30, 500},
    {2, "DF_Trophy_Flag_Play03", &PlayerData::mTotalPlay, 100, 1500},
    {3, "DF_Trophy_Flag_Play04", &PlayerData::mTotalPlay, 300, 3000},
    {4, "DF_Trophy_Flag_MeterTotal01", &PlayerData::mTotalScore, 3000, 200},
    {5, "DF_Trophy_Flag_MeterTotal02", &PlayerData::mTotalScore, 10000, 500},
    {6, "DF_Trophy_Flag_MeterTotal03", &PlayerData::mTotalScore, 42000, 1000},
    {7, "DF_Trophy_Flag_MeterTotal04", &PlayerData::mTotalScore, 100000, 2500},
    {8, "DF_Trophy_Flag_Fish01", &PlayerData::mTotalCatfood, 2500, 100},
    {9, "DF_Trophy_Flag_Fish02", &PlayerData::mTotalCatfood, 20000, 500},
    {10, "DF_Trophy_Flag_Fish03", &PlayerData::mTotalCatfood, 200000, 1000},
    {11, "DF_Trophy_Flag_Fish04", &PlayerData::mTotalCatfood, 500000, 2500},
    {12, "DF_Trophy_Flag_Jump01", &PlayerData::mTotalJump, 100, 100},
    {13, "DF_Trophy_Flag_Jump02", &PlayerData::mTotalJump, 1000, 500},
    {14, "DF_Trophy_Flag_Jump03", &PlayerData::mTotalJump, 3000, 1500},
    {15, "DF_Trophy_Flag_Jump04", &PlayerData::mTotalJump, 10000, 2000},
    {16, "DF_Trophy_Flag_Sliding01", &PlayerData::mTotalSliding, 100, 100},
    {17, "DF_Trophy_Flag_Sliding02", &PlayerData::mTotalSliding, 1000, 500},
    {18, "DF_Trophy_Flag_Sliding03", &PlayerData::mTotalSliding, 3000, 1500},
    {19, "DF_Trophy_Flag_Sliding04", &PlayerData::mTotalSliding, 10000, 2000},
    {20, "DF_Trophy_Flag_Attack01", &PlayerData::mTotalAttack, 100, 300},
    {21, "DF_Trophy_Flag_Attack02", &PlayerData::mTotalAttack, 1000, 800},
    {22, "DF_Trophy_Flag_Attack03", &PlayerData::mTotalAttack, 3000, 2000},
    {23, "DF_Trophy_Flag_Attack04", &PlayerData::mTotalAttack, 10000, 2500},
    {24, "DF_Trophy_Flag_Deffense01", &PlayerData::mTotalDeffense, 100, 500},
    {25, "DF_Trophy_Flag_Deffense02", &PlayerData::mTotalDeffense, 1000, 1000},
    {26, "DF_Trophy_Flag_Deffense03", &PlayerData::mTotalDeffense, 3000, 2500},
    {27, "DF_Trophy_Flag_Deffense04", &PlayerData::mTotalDeffense, 10000, 3000},
};

struct BestCase {
  int id;
  std::string_view key;
  // Index into the three-element arrays mMaxMeter and mMaxMeterSecret, so it must stay within 0 to
  // 2.
  int difficulty;
  int threshold;
  int bonus;
};

constexpr BestCase kBestCases[] = {
    {28, "DF_Trophy_Flag_MeterEasy01", 0, 1000, 100},
    {29, "DF_Trophy_Flag_MeterEasy02", 0, 2000, 500},
    {30, "DF_Trophy_Flag_MeterEasy03", 0, 3000, 1500},
    {31, "DF_Trophy_Flag_MeterEasy04", 0, 4000, 2500},
    {32, "DF_Trophy_Flag_MeterNormal01", 1, 1000, 300},
    {33, "DF_Trophy_Flag_MeterNormal02", 1, 2000, 1000},
    {34, "DF_Trophy_Flag_MeterNormal03", 1, 3000, 2000},
    {35, "DF_Trophy_Flag_MeterNormal04", 1, 4000, 3500},
    {36, "DF_Trophy_Flag_MeterHard01", 2, 1000, 500},
    {37, "DF_Trophy_Flag_MeterHard02", 2, 2000, 1500},
    {38, "DF_Trophy_Flag_MeterHard03", 2, 3000, 3000},
    {39, "DF_Trophy_Flag_MeterHard04", 2, 4000, 5000},
};

class TrophyCatalogueTest : public trophy_testing::TrophyTest {
 protected:
  // Reads the live player data on each call, so a test changes a field and asks again. Secret mode
  // is off unless a test passes it, which keeps it out of the other trophies' checks.
  static bool due(int id, bool secretMode = false) {
    return pawsprint::isTrophyDue(id, data(), secretMode);
  }
};

TEST_F(TrophyCatalogueTest, StatisticTrophiesAreDueFromTheirThresholdOn) {
  for (const StatisticCase& c : kStatisticCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(pawsprint::trophyKey(c.id), c.key);
    EXPECT_EQ(pawsprint::Common::getTropyFishBonus(c.id), c.bonus);
    int& field = data().*c.field;
    // The threshold itself counts: with 30 plays asked for, 29 must fail and 30 must pass.
    field = c.threshold - 1;
    EXPECT_FALSE(due(c.id));
    field = c.threshold;
    EXPECT_TRUE(due(c.id));
    // Four rows in a row share a statistic and the others must stay at zero, so that each row is
    // decided by its own field alone.
    field = 0;
  }
}

TEST_F(TrophyCatalogueTest, DistanceTrophiesTakeTheNormalOrTheSecretBestOfTheirDifficulty) {
  for (const BestCase& c : kBestCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(pawsprint::trophyKey(c.id), c.key);
    EXPECT_EQ(pawsprint::Common::getTropyFishBonus(c.id), c.bonus);
    const auto d = static_cast<std::size_t>(c.difficulty);
    // Each array is raised while the other holds 0 for this difficulty, which shows that either
    // best is enough by itself.
    for (auto best : {&PlayerData::mMaxMeter, &PlayerData::mMaxMeterSecret}) {
      (data().*best)[d] = c.threshold - 1;
      EXPECT_FALSE(due(c.id));
      (data().*best)[d] = c.threshold;
      EXPECT_TRUE(due(c.id));
      (data().*best)[d] = 0;
    }
    // Another difficulty's best does not count.
    data().mMaxMeter[(d + 1) % 3] = 4000;
    // For difficulty 0 this fills normal slot 1 and secret slot 2. 4000 is the highest threshold
    // in the table, so reading a wrong slot would make any row due.
    data().mMaxMeterSecret[(d + 2) % 3] = 4000;
    EXPECT_FALSE(due(c.id));
    // Both arrays must be emptied before the next row. Otherwise the easy rows would leave 4000 in
    // secret slot 2, and trophy 36 would already be due while its normal best is only 999.
    data().mMaxMeter = {};
    data().mMaxMeterSecret = {};
  }
}

struct ShopCase {
  int id;
  std::string_view key;
  // The owned flag comes first and the item id second, in the order the setters take them.
  void (pawsprint::CustomUserDefault::*setBuy)(bool, int);
  int count;  // ids 0 to count - 1 take part
  int bonus;
};

const ShopCase kShopCases[] = {
    {40, "DF_Trophy_Flag_ShopCharaAll", &pawsprint::CustomUserDefault::setBuyChara, 8, 2000},
    {41, "DF_Trophy_Flag_ShopRideAll", &pawsprint::CustomUserDefault::setBuyRide, 5, 2000},
    {42, "DF_Trophy_Flag_ShopBgmAll", &pawsprint::CustomUserDefault::setBuyBgm, 6, 2000},
    {43, "DF_Trophy_Flag_ShopSoundAll", &pawsprint::CustomUserDefault::setBuySound, 3, 1000},
};

TEST_F(TrophyCatalogueTest, ShopTrophiesNeedEveryItemOfTheirGroupBarTheFreeOnes) {
  for (const ShopCase& c : kShopCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(pawsprint::trophyKey(c.id), c.key);
    EXPECT_EQ(pawsprint::Common::getTropyFishBonus(c.id), c.bonus);
    for (int item = 0; item < c.count; ++item) {
      (data().*c.setBuy)(true, item);
    }
    // Cat 8 and ride 5, owned from the start, are not asked for.
    (data().*c.setBuy)(false, c.count);
    EXPECT_TRUE(due(c.id));
    // Takes away one item at a time and gives it back before the next, so each failure is down to
    // a single item. For the cats that makes eight rounds, ids 0 to 7.
    for (int missing = 0; missing < c.count; ++missing) {
      (data().*c.setBuy)(false, missing);
      EXPECT_FALSE(due(c.id)) << "item " << missing << " missing";
      (data().*c.setBuy)(true, missing);
    }
  }
}

TEST_F(TrophyCatalogueTest, CollectionTrophiesNeedTheirWholeRangeOfTrophies) {
  EXPECT_EQ(pawsprint::trophyKey(44), "DF_Trophy_Flag_ShopAllItem");
  EXPECT_EQ(pawsprint::trophyKey(46), "DF_Trophy_Flag_TrophyAll");
  earn(40, 43);
  // The four shop flags are enough for 44, while 46 still lacks 0 to 39, 44 and 45.
  EXPECT_TRUE(due(44));
  EXPECT_FALSE(due(46));
  earn(0, 45);
  EXPECT_TRUE(due(46));
  // The ends of the range 46 needs, one id from the middle, and 39, the last id before the shop
  // group.
  for (int missing : {0, 23, 39, 45}) {
    data().mTrophyFlag[static_cast<std::size_t>(missing)] = false;
    EXPECT_FALSE(due(46)) << missing;
    // All four ids lie outside 40 to 43, so 44 stays due each time. Its own flag is already set by
    // earn(0, 45), so being due depends on the condition and not on whether the trophy has been
    // earned.
    EXPECT_EQ(due(44), missing < 40 || missing > 43) << missing;
    data().mTrophyFlag[static_cast<std::size_t>(missing)] = true;
  }
  data().mTrophyFlag[42] = false;
  EXPECT_FALSE(due(44));
}

// The player data is the same for both calls; only the argument differs, so the answer cannot come
// from anything stored.
TEST_F(TrophyCatalogueTest, FindSecretFollowsTheSecretSwitchAtTheTimeOfTheCheck) {
  EXPECT_EQ(pawsprint::trophyKey(45), "DF_Trophy_Flag_FindSecret");
  EXPECT_FALSE(due(45, false));
  EXPECT_TRUE(due(45, true));
}

TEST_F(TrophyCatalogueTest, BonusesSumTo73700AndIdsOutsideTheCatalogueGiveNothing) {
  int sum = 0;
  for (int id = 0; id < pawsprint::player_data::kTrophyCount; ++id) {
    EXPECT_GT(pawsprint::Common::getTropyFishBonus(id), 0) << id;
    sum += pawsprint::Common::getTropyFishBonus(id);
  }
  // Also pins the bonus of 44, which no other line checks: statistics 34,200, distances 21,400,
  // shop groups 7,000, trophy 45 with 100 and trophy 46 with 9,000 make 71,700, leaving 2,000 for
  // it.
  EXPECT_EQ(sum, 73'700);
  EXPECT_EQ(pawsprint::Common::getTropyFishBonus(45), 100);
  EXPECT_EQ(pawsprint::Common::getTropyFishBonus(46), 9000);
  // Makes trophy 0 due, and the checks below pass secret mode as well, so an outside id wrongly
  // mapped to trophy 0 or 45 would show up as due.
  data().mTotalPlay = 1;
  for (int outside : {47, -1, 1000, std::numeric_limits<int>::min()}) {
    EXPECT_EQ(pawsprint::Common::getTropyFishBonus(outside), 0) << outside;
    EXPECT_FALSE(due(outside, true)) << outside;
  }
}

TEST(TrophyPictures, PathsCarryTheTwoDigitNumberAndTheLanguageFolder) {
  using enum pawsprint::TrophyPicture;
  struct Case {
    pawsprint::TrophyPicture picture;
    int id;
    bool japanese;
    std::string_view path;
  };
  // File numbers are the id plus one: id 8 gives 09 and id 9 gives 10, the step where the leading
  // zero ends. The locked name plate carries no number, so its id leaves no trace in the path.
  const Case cases[] = {
      {NamePlate, 0, true, "data/pic/picUITrophy/expTrophyMini01.png"},
      {NamePlate, 8, true, "data/pic/picUITrophy/expTrophyMini09.png"},
      {NamePlate, 9, true, "data/pic/picUITrophy/expTrophyMini10.png"},
      {NamePlate, 46, false, "data/pic/picUITrophy/en/expTrophyMini47.png"},
      {Explanation, 0, false, "data/pic/picUITrophy/en/expTrophy01.png"},
      {Explanation, 45, true, "data/pic/picUITrophy/expTrophy46.png"},
      {LockedNamePlate, 3, true, "data/pic/picUITrophy/expTrophyMiniUnlock.png"},
      {LockedNamePlate, 3, false, "data/pic/picUITrophy/en/expTrophyMiniUnlock.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pawsprint::trophyPicturePath(c.picture, c.id, c.japanese), c.path);
  }
}

}  // namespace
