/*
 * Checks how the player's record goes to and from the settings store: its first-run values, the
 * exact keys and storage forms of a save, and what a load makes of partial or damaged data. A
 * typical test takes a record from restart(), changes it, calls saveAll(), edits the store
 * directly if damage is wanted, and calls restart() again to compare what was loaded. The
 * fixture's store keeps its entries across restart() but forgets its recorded calls, so the reads
 * and writes a test sees are those since the latest restart. Records are compared as PlayerData
 * copies taken beforehand, because restart() resets the instance behind an earlier reference. The
 * later tests work on the record in memory, covering ownership flags, bonus flags, trophies and
 * the single instance.
 */
#include "core/custom_user_default.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/counter.h"
#include "core/scrambled_value.h"
#include "tests/core/log_capture.h"
#include "tests/core/player_data_fixture.h"

namespace pawsprint {
namespace {

using testing::LogCapture;
using testing::PlayerDataTest;
using testing::RecordingStore;
using Kind = RecordingStore::Kind;

// Test names show the case's name instead of its bytes.
template <typename Case>
requires requires(const Case& c) {
  // The constraint limits this overload to types with a `name` member. googletest finds PrintTo by
  // argument-dependent lookup, so it has to stay in the same namespace as the case structs below.
  c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The save format written out from its own description, independently of the code's tables.
std::vector<RecordingStore::Call> firstVersionKeys(const std::vector<std::string>& totals) {
  // Builds the 100 keys in save order: 4 selections, 24 buy flags, 2 food amounts, 6 best
  // distances, the totals (six in the calls below), 40 + 7 trophies, 5 switches, 2 volumes and 4
  // texts. The caller passes the totals because saving and loading go through them in different
  // orders.
  std::vector<RecordingStore::Call> keys;
  const auto add = [&keys](Kind kind, std::string key) { keys.push_back({kind, std::move(key)}); };
  for (const char* name : {"Cat", "Ride", "Bgm", "Sound"})
    add(Kind::Text, "DF_Selected_" + std::string(name));
  // The first element spells out std::pair so that the list's type can be deduced; the remaining
  // braces convert to it. The counts are the table sizes, and ids start at 0, so "Chara" gives
  // DF_Buy_Flag_Chara_00 to DF_Buy_Flag_Chara_08. The literal "_0" gives two digits as long as a
  // count stays at 10 or below.
  for (const auto& [group, count] :
       {std::pair{"Chara", 9}, {"Ride", 6}, {"Bgm", 6}, {"Sound", 3}}) {
    for (int id = 0; id < count; ++id) {
      add(Kind::Text, "DF_Buy_Flag_" + std::string(group) + "_0" + std::to_string(id));
    }
  }
  add(Kind::Text, "DF_Current_Catfood");
  add(Kind::Text, "DF_Total_Catfood");
  // The suffix is the outer loop, so the three plain keys come before the three secret ones: Easy,
  // Normal, Hard, then Easy_Secret and so on.
  for (const char* suffix : {"", "_Secret"}) {
    for (const char* difficulty : {"Easy", "Normal", "Hard"}) {
      add(Kind::Text, "DF_Max_Meter_" + std::string(difficulty) + suffix);
    }
  }
  for (const std::string& total : totals) add(Kind::Text, "DF_Total_" + total);
  for (const char* group : {"Play", "MeterTotal", "Fish", "Jump", "Sliding", "Attack", "Deffense",
                            "MeterEasy", "MeterNormal", "MeterHard"}) {
    // Trophy steps count from 1, unlike the buy ids: "Play" gives DF_Trophy_Flag_Play01 to
    // DF_Trophy_Flag_Play04.
    for (int step = 1; step <= 4; ++step) {
      add(Kind::Bool, "DF_Trophy_Flag_" + std::string(group) + "0" + std::to_string(step));
    }
  }
  for (const char* single : {"ShopCharaAll", "ShopRideAll", "ShopBgmAll", "ShopSoundAll",
                             "ShopAllItem", "FindSecret", "TrophyAll"}) {
    add(Kind::Bool, "DF_Trophy_Flag_" + std::string(single));
  }
  for (const char* option : {"Bgm", "Sound", "TapJump", "CharaEffect", "TenkouEffect"}) {
    add(Kind::Bool, "DF_Option_Flag_" + std::string(option));
  }
  add(Kind::Int, "DF_Option_Bgm_Vol");
  add(Kind::Int, "DF_Option_Sound_Vol");
  add(Kind::Text, "DF_Time_Play");
  add(Kind::Text, "DF_Login_Bonus_Type");
  add(Kind::Text, "DF_Advertise_Bonus");
  add(Kind::Text, "DF_Review_Bonus");
  return keys;
}

// The five keys added by the second version, all plain integers. The directions stand in the order
// of mOptionFlickLength, so Left is index 3.
std::vector<RecordingStore::Call> secondVersionKeys() {
  std::vector<RecordingStore::Call> keys{{Kind::Int, "DF_Option_Bg_Quality"}};
  for (const char* direction : {"Up", "Right", "Down", "Left"}) {
    keys.push_back({Kind::Int, "DF_Option_Flick_Length_" + std::string(direction)});
  }
  return keys;
}

// Drops the kind of access and keeps the order, for comparison with reads(), which records keys
// alone.
std::vector<std::string> keysOf(const std::vector<RecordingStore::Call>& calls) {
  std::vector<std::string> keys;
  for (const RecordingStore::Call& call : calls) keys.push_back(call.key);
  return keys;
}

// `from` must be a different vector from `to`: insert() may not take iterators into the vector it
// is growing.
template <typename T>
void append(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

TEST_F(PlayerDataTest, FreshInstallStartsWithTheFirstRunValues) {
  const CustomUserDefault& data = restart();
  // Both creation flags are already true in memory although the store holds nothing yet.
  EXPECT_TRUE(data.mMakeFirstData);
  EXPECT_TRUE(data.mMakeSecondData);
  EXPECT_EQ(data.mSelectedCat, 0);
  EXPECT_EQ(data.mSelectedRide, 0);
  EXPECT_EQ(data.mSelectedBgm, 0);
  EXPECT_EQ(data.mSelectedSound, 0);
  // Two characters and two rides are owned from the start, the first and the last id of each
  // table; music and sounds start with id 0 alone.
  for (int id = 0; id < 9; ++id) EXPECT_EQ(data.getBuyChara(id), id == 0 || id == 8) << id;
  for (int id = 0; id < 6; ++id) EXPECT_EQ(data.getBuyRide(id), id == 0 || id == 5) << id;
  for (int id = 0; id < 6; ++id) EXPECT_EQ(data.getBuyBgm(id), id == 0) << id;
  for (int id = 0; id < 3; ++id) EXPECT_EQ(data.getBuySound(id), id == 0) << id;
  // An item that is not owned holds a readable marker text of its kind rather than an empty
  // string.
  EXPECT_EQ(data.mBuyFlagChara[1], "notChara");
  EXPECT_EQ(data.mBuyFlagRide[4], "notRide");
  EXPECT_EQ(data.mBuyFlagBgm[5], "notBgm");
  EXPECT_EQ(data.mBuyFlagSound[2], "notSound");
  EXPECT_EQ(data.mCurrentCatfood, 0);
  EXPECT_EQ(data.mTotalCatfood, 0);
  EXPECT_EQ(data.mMaxMeter, (std::array{0, 0, 0}));
  EXPECT_EQ(data.mMaxMeterSecret, (std::array{0, 0, 0}));
  EXPECT_EQ(data.mTotalScore + data.mTotalPlay + data.mTotalJump + data.mTotalAttack +
                data.mTotalDeffense + data.mTotalSliding,
            0);
  EXPECT_EQ(data.getTrophyPoint(), 0);
  EXPECT_TRUE(data.mOptionFlagBgm && data.mOptionFlagSound && data.mOptionFlagTapJump &&
              data.mOptionFlagCharaEffect && data.mOptionFlagTenkouEffect);
  EXPECT_EQ(data.mOptionBgmVol, 70);
  EXPECT_EQ(data.mOptionSoundVol, 70);
  EXPECT_FALSE(data.getAdvertiseBonus());
  EXPECT_FALSE(data.getReviewBonus());
  EXPECT_LT(data.mTimePlay, 0);  // before 1970: the first title visit pays a login bonus
  EXPECT_EQ(data.mLoginBonusType, 0);
  EXPECT_EQ(data.mOptionBgQuality, 2);
  EXPECT_EQ(data.mOptionFlickLength, (std::array{100, 100, 100, 100}));
  // A first start leaves the store empty: the defaults exist in memory until something calls
  // saveAll().
  EXPECT_TRUE(store.entries().empty());
}

// The first start's login time is the same "before any login" value in every time zone, from the
// one furthest ahead of UTC to the one furthest behind, whatever the C library's calendar does.
TEST_F(PlayerDataTest, FreshInstallLoginTimeIsBeforeAnyLoginInEveryTimeZone) {
  // The text is copied before the first setenv(), which may invalidate what getenv() returned.
  // Afterwards the pointer serves only to tell whether TZ was set at all.
  const char* const saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  for (const char* zone : {"UTC0", "XST-14", "YST12", "JST-9", "PST8PDT", "NPT-5:45"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    // Nothing is saved in this loop, so each restart works out the first-run time again under the
    // new zone. POSIX zone strings count the offset westwards: XST-14 is 14 hours ahead of UTC,
    // YST12 is 12 hours behind.
    EXPECT_EQ(restart().mTimePlay, player_data::kTimeBeforeAnyLogin) << zone;
  }
  // Without this, later tests in the same process would run in the last zone of the list. A failed
  // EXPECT does not leave the test, so the restoring still happens.
  saved ? ::setenv("TZ", before.c_str(), 1) : ::unsetenv("TZ");
  ::tzset();
}

// The parameter is the variant handed to fillDistinct().
class SaveRoundTrip : public PlayerDataTest, public ::testing::WithParamInterface<int> {};

TEST_P(SaveRoundTrip, RestartReproducesEveryField) {
  CustomUserDefault& data = restart();
  testing::fillDistinct(data, GetParam());
  // Copies the PlayerData part out of the instance, since the restart below replaces that
  // instance.
  const PlayerData saved = data;
  EXPECT_TRUE(data.saveAll());

  const PlayerData loaded = restart();
  EXPECT_TRUE(loaded == saved) << "saved:\n"
                               << testing::describe(saved) << "loaded:\n"
                               << testing::describe(loaded);
}

// One pattern is not enough: a boolean that loading left true whatever was stored would pass the
// variant that saves it as true and fail the other.
INSTANTIATE_TEST_SUITE_P(BothBooleanPatterns, SaveRoundTrip, ::testing::Values(0, 1));

// The expected list is the first flag, the 100 first-version keys, the second flag and the 5
// second-version keys: 1 + 100 + 1 + 5 = 107.
TEST_F(PlayerDataTest, SaveAllWritesEveryKeyOnceInTheFormatsOrderThenFlushesOnce) {
  const CustomUserDefault& data = restart();
  data.saveAll();

  std::vector<RecordingStore::Call> expected{{Kind::Bool, "DF_Make_First_Data"}};
  append(expected, firstVersionKeys({"Score", "Play", "Jump", "Attack", "Deffense", "Sliding"}));
  expected.push_back({Kind::Bool, "DF_Make_Second_Data"});
  append(expected, secondVersionKeys());
  // Checks the list itself before it is used as the measure. The flush is added afterwards because
  // it is a recorded call but not an entry.
  ASSERT_EQ(expected.size(), 107u);
  expected.push_back({Kind::Flush, ""});
  // Comparing the keys on their own first makes a wrong order show up as readable names in the
  // failure message.
  EXPECT_EQ(keysOf(store.writes()), keysOf(expected));
  EXPECT_EQ(store.writes(), expected);  // and each with its storage form
  // 107 writes that leave 107 entries mean that no key was written twice.
  EXPECT_EQ(store.entries().size(), 107u);
}

// Loading differs from saving in two ways that this test pins down: both creation flags are read
// before any other key, and Sliding is read before Attack and Deffense instead of after them. The
// comparison is exact, so a key read twice would fail too.
TEST_F(PlayerDataTest, LoadingReadsTheFlagsThenEachVersionsKeysInOrder) {
  restart().saveAll();
  restart();

  std::vector<std::string> expected{"DF_Make_First_Data", "DF_Make_Second_Data"};
  append(expected,
         keysOf(firstVersionKeys({"Score", "Play", "Jump", "Sliding", "Attack", "Deffense"})));
  append(expected, keysOf(secondVersionKeys()));
  EXPECT_EQ(store.reads(), expected);
}

TEST_F(PlayerDataTest, StoredFormsShowNeitherNumbersNorOwnedItems) {
  CustomUserDefault& data = restart();
  data.mCurrentCatfood = 12345;
  data.setBuyChara(true, 3);
  data.saveAll();
  // Works only for keys that have been saved, since the result of find() is used unchecked;
  // std::get throws if the entry was stored as another type.
  const auto text = [this](const char* key) {
    return std::get<std::string>(store.entries().find(key)->second);
  };
  EXPECT_EQ(text("DF_Current_Catfood").find("12345"), std::string::npos);
  EXPECT_EQ(unscrambleInt(text("DF_Current_Catfood")), 12345);
  // The ownership token is scrambled on its way to the store, so the stored text differs from the
  // one in memory. The marker for an item not owned goes through xorString() as well, while
  // volumes are stored as plain integers.
  EXPECT_NE(text("DF_Buy_Flag_Chara_03"), data.mBuyFlagChara[3]);
  EXPECT_EQ(text("DF_Buy_Flag_Chara_02"), CustomUserDefault::xorString("notChara"));
  EXPECT_EQ(std::get<int>(store.entries().find("DF_Option_Bgm_Vol")->second), 70);
}

// Which groups of keys a store still holds when the game starts.
struct VersionState {
  const char* name;
  bool firstVersionKept;
  bool secondVersionKept;
};

class VersionStates : public PlayerDataTest, public ::testing::WithParamInterface<VersionState> {};

// Removes the keys of one version, both or neither from a complete save. The version that is gone
// must come back with first-run values and the other with its saved ones.
TEST_P(VersionStates, EachVersionIsLoadedOrGetsItsDefaultsOnItsOwn) {
  const PlayerData firstRun = firstRunRecord();
  CustomUserDefault& data = restart();
  testing::fillDistinct(data, 0);
  const PlayerData saved = data;
  data.saveAll();
  PlayerData expected = saved;
  // The keys have to go together with the flag: as a test below shows, data whose creation flag
  // alone is lost is still loaded.
  if (!GetParam().firstVersionKept) {
    erase("DF_Make_First_Data");
    for (const RecordingStore::Call& key :
         firstVersionKeys({"Score", "Play", "Jump", "Attack", "Deffense", "Sliding"})) {
      erase(key.key);
    }
    // Starts from the first-run record and puts back the three fields that belong to the second
    // version.
    expected = firstRun;
    expected.mMakeSecondData = saved.mMakeSecondData;
    expected.mOptionBgQuality = saved.mOptionBgQuality;
    expected.mOptionFlickLength = saved.mOptionFlickLength;
  }
  // Has to follow the block above, which restores the saved second-version options. With
  // "Neither", the reverse order would leave the saved options in `expected` although their keys
  // are erased.
  if (!GetParam().secondVersionKept) {
    erase("DF_Make_Second_Data");
    for (const RecordingStore::Call& key : secondVersionKeys()) erase(key.key);
    expected.mOptionBgQuality = firstRun.mOptionBgQuality;
    expected.mOptionFlickLength = firstRun.mOptionFlickLength;
  }

  const PlayerData loaded = restart();
  EXPECT_TRUE(loaded == expected) << "expected:\n"
                                  << testing::describe(expected) << "loaded:\n"
                                  << testing::describe(loaded);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VersionStates,
                         ::testing::Values(VersionState{"Both", true, true},
                                           VersionState{"OlderSave", true, false},
                                           VersionState{"SecondOnly", false, true},
                                           VersionState{"Neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag alone does not decide whether a save exists. With its key gone and the others present,
// the whole record loads as saved, the flag itself included, and one log line reports it.
TEST_F(PlayerDataTest, SavedDataIsLoadedEvenWhenItsCreationFlagIsLost) {
  CustomUserDefault& data = restart();
  testing::fillDistinct(data, 1);
  const PlayerData saved = data;
  data.saveAll();
  erase("DF_Make_First_Data");

  const LogCapture log;
  const PlayerData loaded = restart();
  EXPECT_TRUE(loaded == saved) << testing::describe(loaded);
  EXPECT_EQ(log.lines().size(), 1u);
}

// One entry of a saved store replaced by what damage or a hand edit leaves there.
struct DamagedEntry {
  const char* name;
  const char* key;
  // Written to the store exactly as given, so a text that should decode has to be scrambled by the
  // case itself. The alternative held also selects setString() or setInt().
  std::variant<std::string, int> stored;
  std::function<void(PlayerData&)> expectedChange;  // applied to the saved record
};

class DamagedEntries : public PlayerDataTest, public ::testing::WithParamInterface<DamagedEntry> {};

TEST_P(DamagedEntries, FallBackForThatFieldOnlyWithOneLogLine) {
  CustomUserDefault& data = restart();
  testing::fillDistinct(data, 1);
  PlayerData expected = data;
  data.saveAll();
  const DamagedEntry& entry = GetParam();
  if (const auto* text = std::get_if<std::string>(&entry.stored)) {
    store.setString(entry.key, *text);
  } else {
    store.setInt(entry.key, std::get<int>(entry.stored));
  }
  entry.expectedChange(expected);

  // Capturing starts after the save and the edit, so the lines counted come from the load.
  const LogCapture log;
  const PlayerData loaded = restart();
  EXPECT_TRUE(loaded == expected) << "expected:\n"
                                  << testing::describe(expected) << "loaded:\n"
                                  << testing::describe(loaded);
  // An ASSERT, because the next line reads the first element.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(entry.key), std::string::npos) << log.lines()[0];
}

// The cases fail at different stages. "garbage" is stored unscrambled; "12x" decodes, but its
// trailing letter makes the value 0 rather than 12; 99999999999 exceeds the largest 32-bit int,
// 2147483647. The scrambleInt() cases and the quality 7 are proper numbers refused for their
// range. The fallback is not 0 everywhere: an emptied time gives -1 and the quality returns to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedEntries,
    ::testing::Values(DamagedEntry{"FishNotANumber", "DF_Current_Catfood", std::string("garbage"),
                                   [](PlayerData& d) { d.mCurrentCatfood = 0; }},
                      DamagedEntry{"MeterTrailingJunk", "DF_Max_Meter_Hard",
                                   CustomUserDefault::xorString("12x"),
                                   [](PlayerData& d) { d.mMaxMeter[2] = 0; }},
                      DamagedEntry{"StepOverflows", "DF_Login_Bonus_Type",
                                   CustomUserDefault::xorString("99999999999"),
                                   [](PlayerData& d) { d.mLoginBonusType = 0; }},
                      DamagedEntry{"TimeEmptied", "DF_Time_Play", std::string(),
                                   [](PlayerData& d) { d.mTimePlay = -1; }},
                      DamagedEntry{"CatOutsideTable", "DF_Selected_Cat", scrambleInt(12),
                                   [](PlayerData& d) { d.mSelectedCat = 0; }},
                      DamagedEntry{"RideNegative", "DF_Selected_Ride", scrambleInt(-1),
                                   [](PlayerData& d) { d.mSelectedRide = 0; }},
                      DamagedEntry{"StepOutsideTable", "DF_Login_Bonus_Type", scrambleInt(6),
                                   [](PlayerData& d) { d.mLoginBonusType = 0; }},
                      DamagedEntry{"QualityOutsideTable", "DF_Option_Bg_Quality", 7,
                                   [](PlayerData& d) { d.mOptionBgQuality = 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Amounts outside their usual range index nothing: they load as stored, without a log line.
TEST_F(PlayerDataTest, AmountsOutsideTheirRangeLoadAsStored) {
  // A full save comes first and four entries are then overwritten, so the empty log at the end
  // speaks for these amounts within an otherwise intact store.
  CustomUserDefault& data = restart();
  data.saveAll();
  store.setString("DF_Total_Play", scrambleInt(1'500'000'000));
  store.setString("DF_Total_Catfood", scrambleInt(-5));
  store.setInt("DF_Option_Bgm_Vol", 250);
  store.setInt("DF_Option_Flick_Length_Left", 0);
  const LogCapture log;
  const CustomUserDefault& loaded = restart();
  EXPECT_EQ(loaded.mTotalPlay, 1'500'000'000);
  EXPECT_EQ(loaded.mTotalCatfood, -5);
  EXPECT_EQ(loaded.mOptionBgmVol, 250);
  EXPECT_EQ(loaded.mOptionFlickLength[3], 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlayerDataTest, DamagedMarkerTextsReadAsNotOwnedWithALogLineNamingTheKey) {
  CustomUserDefault& data = restart();
  data.setBuyChara(true, 1);
  data.saveAll();
  // The escape ends after 01 because g is not a hexadecimal digit. Character 0 is owned on a fresh
  // install, so reading it as not owned shows the effect of the damage, and character 1 shows that
  // its neighbour keeps its flag.
  store.setString("DF_Buy_Flag_Chara_00", "\x01garbage");
  const LogCapture log;
  CustomUserDefault& loaded = restart();
  EXPECT_FALSE(loaded.getBuyChara(0));
  EXPECT_TRUE(loaded.getBuyChara(1));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("DF_Buy_Flag_Chara_00 does not decode"), std::string::npos)
      << log.lines()[0];
}

// Getter and setter of one kind of buy flag.
struct BuyFlagKind {
  const char* name;
  int count;
  bool (CustomUserDefault::*get)(int) const;
  void (CustomUserDefault::*set)(bool, int);
};

class BuyFlags : public PlayerDataTest, public ::testing::WithParamInterface<BuyFlagKind> {};

TEST_P(BuyFlags, SetAndClearEveryIdAndOnlyThatId) {
  CustomUserDefault& data = restart();
  const BuyFlagKind& kind = GetParam();
  for (int id = 0; id < kind.count; ++id) {
    // Covers setting, clearing and setting again; the id is then cleared once more. After the
    // outer loop no id is owned, not even those a fresh install owns, so the final check can
    // expect id 1 alone.
    for (const bool owned : {true, false, true}) {
      (data.*kind.set)(owned, id);
      EXPECT_EQ((data.*kind.get)(id), owned) << id;
    }
    (data.*kind.set)(false, id);
  }
  (data.*kind.set)(true, 1);
  for (int id = 0; id < kind.count; ++id) EXPECT_EQ((data.*kind.get)(id), id == 1) << id;
}

TEST_P(BuyFlags, IdsOutsideTheTableAreNeverOwnedAndChangeNothing) {
  CustomUserDefault& data = restart();
  const BuyFlagKind& kind = GetParam();
  const PlayerData before = data;
  // One below the table, the first id past its end, and one far beyond. The setter must ignore
  // them, which the comparison with the earlier copy confirms for the whole record.
  for (const int id : {-1, kind.count, 1000}) {
    (data.*kind.set)(true, id);
    EXPECT_FALSE((data.*kind.get)(id)) << id;
  }
  EXPECT_TRUE(before == static_cast<const PlayerData&>(data));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BuyFlags,
    ::testing::Values(
        BuyFlagKind{"Chara", 9, &CustomUserDefault::getBuyChara, &CustomUserDefault::setBuyChara},
        BuyFlagKind{"Ride", 6, &CustomUserDefault::getBuyRide, &CustomUserDefault::setBuyRide},
        BuyFlagKind{"Bgm", 6, &CustomUserDefault::getBuyBgm, &CustomUserDefault::setBuyBgm},
        BuyFlagKind{"Sound", 3, &CustomUserDefault::getBuySound, &CustomUserDefault::setBuySound}),
    [](const auto& info) { return std::string(info.param.name); });

// Ownership means holding the exact token of that kind and that id. The token of ride 2, the one
// of character 0 and the right token with one more letter all read as not owned, and so does an
// empty text.
TEST_F(PlayerDataTest, ABuyFlagIsOwnedOnlyWithItsOwnToken) {
  CustomUserDefault& data = restart();
  data.setBuyChara(true, 2);
  data.setBuyRide(true, 2);
  const std::string chara2 = data.mBuyFlagChara[2];
  const std::string ride2 = data.mBuyFlagRide[2];
  // The list holds copies, so overwriting mBuyFlagChara[2] in the loop does not change the texts
  // still to come.
  for (const std::string& foreign : {ride2, data.mBuyFlagChara[0], std::string(), chara2 + "x",
                                     std::string("notChara"), data.mAdvertiseBonus}) {
    data.mBuyFlagChara[2] = foreign;
    EXPECT_FALSE(data.getBuyChara(2)) << foreign;
  }
  data.mBuyFlagChara[2] = chara2;
  EXPECT_TRUE(data.getBuyChara(2));
}

// Getter and setter of one bonus flag.
struct BonusFlag {
  const char* name;
  bool (CustomUserDefault::*get)() const;
  void (CustomUserDefault::*set)(bool);
  std::string PlayerData::*text;
};

class BonusFlags : public PlayerDataTest, public ::testing::WithParamInterface<BonusFlag> {};

// Bonus flags work the other way round from buy flags: the cleared state needs the right token,
// and an empty text counts as set.
TEST_P(BonusFlags, SetClearAndAnEmptyTextReadsAsSet) {
  CustomUserDefault& data = restart();
  const BonusFlag& flag = GetParam();
  (data.*flag.set)(true);
  EXPECT_TRUE((data.*flag.get)());
  (data.*flag.set)(false);
  EXPECT_FALSE((data.*flag.get)());
  data.*flag.text = "";
  EXPECT_TRUE((data.*flag.get)());
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BonusFlags,
    ::testing::Values(BonusFlag{"Advertise", &CustomUserDefault::getAdvertiseBonus,
                                &CustomUserDefault::setAdvertiseBonus,
                                &PlayerData::mAdvertiseBonus},
                      BonusFlag{"Review", &CustomUserDefault::getReviewBonus,
                                &CustomUserDefault::setReviewBonus, &PlayerData::mReviewBonus}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, EachBonusFlagHasItsOwnToken) {
  CustomUserDefault& data = restart();
  data.setAdvertiseBonus(true);
  // Setting one bonus leaves the other as a fresh install has it, not set.
  EXPECT_FALSE(data.getReviewBonus());
  data.setAdvertiseBonus(false);
  data.mReviewBonus = data.mAdvertiseBonus;  // cleared, but with the share flag's token
  EXPECT_TRUE(data.getReviewBonus());
}

TEST_F(PlayerDataTest, TrophyPointCountsEarnedTrophies) {
  CustomUserDefault& data = restart();
  // The first trophy, one in between and the last: the save format has 40 + 7 = 47 trophy keys, so
  // ids run from 0 to 46.
  for (const int id : {0, 5, 46}) data.mTrophyFlag[static_cast<std::size_t>(id)] = true;
  EXPECT_EQ(data.getTrophyPoint(), 3);
  data.mTrophyFlag.fill(true);
  EXPECT_EQ(data.getTrophyPoint(), player_data::kTrophyCount);
}

// SetUp() has reset the instance, so the first call creates and loads it. The record is cleared
// after that, and the second call must return the same pointer without reading a key.
TEST_F(PlayerDataTest, GetInstanceCreatesOneRecordAndLoadsOnlyOnce) {
  CustomUserDefault* const first = CustomUserDefault::getInstance();
  store.clearRecord();
  EXPECT_EQ(CustomUserDefault::getInstance(), first);
  EXPECT_TRUE(store.reads().empty());
}

}  // namespace
}  // namespace pawsprint
