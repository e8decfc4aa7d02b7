// The saved form of the player data: every key in the settings store, each field's first-run
// value and valid range, the flag tokens and the scrambling constants. These are a file format:
// saves already on players' devices depend on every value here, so none of them may change.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <span>
#include <string_view>

#include "catalogue/catalogue_tables.h"
#include "core/counter.h"

namespace pawsprint::player_data {

inline constexpr int kCatCount = 9;    // white, aqua, pink, green, yellow, chatora, sabatora, ...
inline constexpr int kRideCount = 6;   // none, propeller, skate, spider, robo, broom
inline constexpr int kBgmCount = 6;    // music packs
inline constexpr int kSoundCount = 3;  // sound-effect packs
inline constexpr int kDifficultyCount = 3;  // Easy, Normal, Hard
inline constexpr int kTrophyCount = static_cast<int>(catalogue::kTrophyCount);  // one per row
inline constexpr int kLifetimeTotalCount = 6;
inline constexpr int kOptionFlagCount = 5;
inline constexpr int kFlickDirectionCount = 4;  // Up, Right, Down, Left

/// Mixed by exclusive-or into every scrambled integer before it becomes decimal text.
inline constexpr int kIntScrambleKey = 0x2A5F3C71;
/// Mixed by exclusive-or into every byte of a scrambled text. A control code that none of the
/// scrambled texts (digits, '-', the tokens and marker words) contains, so scrambling never makes a
/// zero byte, and digits turn into punctuation, so no scrambled number reads as a number.
inline constexpr char kTextScrambleKey = 0x1F;

// What a loaded integer outside its valid range becomes (only a damaged or hand-edited store holds
// one). An id falls back to its default: used as an index it would read past the game's tables.
// An amount is kept as stored: nothing indexes by it, and every later addition saturates.
enum class OutOfRange { UseDefault, Keep };

struct IntField {
  std::string_view key;
  int firstRunDefault;
  int min;
  int max;
  OutOfRange outOfRange;
};

inline constexpr auto kCounter = OutOfRange::Keep;
inline constexpr auto kId = OutOfRange::UseDefault;

inline constexpr std::string_view kMakeFirstDataKey = "DF_Make_First_Data";
inline constexpr std::string_view kMakeSecondDataKey = "DF_Make_Second_Data";

// Selected cat, ride, music pack, sound pack.
inline constexpr std::array<IntField, 4> kSelectionFields{{
    {"DF_Selected_Cat", 0, 0, kCatCount - 1, kId},
    {"DF_Selected_Ride", 0, 0, kRideCount - 1, kId},
    {"DF_Selected_Bgm", 0, 0, kBgmCount - 1, kId},
    {"DF_Selected_Sound", 0, 0, kSoundCount - 1, kId},
}};

// Fish held, fish ever gained.
inline constexpr std::array<IntField, 2> kFishFields{{
    {"DF_Current_Catfood", 0, 0, kCounterMax, kCounter},
    {"DF_Total_Catfood", 0, 0, kCounterMax, kCounter},
}};

// Best distances in meters by difficulty id.
inline constexpr std::array<IntField, kDifficultyCount> kMaxMeterFields{{
    {"DF_Max_Meter_Easy", 0, 0, kCounterMax, kCounter},
    {"DF_Max_Meter_Normal", 0, 0, kCounterMax, kCounter},
    {"DF_Max_Meter_Hard", 0, 0, kCounterMax, kCounter},
}};
inline constexpr std::array<IntField, kDifficultyCount> kMaxMeterSecretFields{{
    {"DF_Max_Meter_Easy_Secret", 0, 0, kCounterMax, kCounter},
    {"DF_Max_Meter_Normal_Secret", 0, 0, kCounterMax, kCounter},
    {"DF_Max_Meter_Hard_Secret", 0, 0, kCounterMax, kCounter},
}};

// Lifetime totals, in the order they are saved: score, plays, jumps, attacks, shields, slides.
inline constexpr std::array<IntField, kLifetimeTotalCount> kLifetimeTotalFields{{
    {"DF_Total_Score", 0, 0, kCounterMax, kCounter},
    {"DF_Total_Play", 0, 0, kCounterMax, kCounter},
    {"DF_Total_Jump", 0, 0, kCounterMax, kCounter},
    {"DF_Total_Attack", 0, 0, kCounterMax, kCounter},
    {"DF_Total_Deffense", 0, 0, kCounterMax, kCounter},
    {"DF_Total_Sliding", 0, 0, kCounterMax, kCounter},
}};
// Loading reads the totals in another order (slides before attacks and shields); indices into
// kLifetimeTotalFields.
inline constexpr std::array<std::size_t, kLifetimeTotalCount> kLifetimeTotalLoadOrder{0, 1, 2,
                                                                                      5, 3, 4};

// Indexed by trophy id: "DF_Trophy_Flag_" and the trophy's key in the catalogue.
inline constexpr const auto& kTrophyKeys = catalogue::kTrophyKeys;

// Music, sound, tap-to-jump, character effects, weather effects; all on at first run.
inline constexpr std::array<std::string_view, kOptionFlagCount> kOptionFlagKeys{
    "DF_Option_Flag_Bgm",         "DF_Option_Flag_Sound",        "DF_Option_Flag_TapJump",
    "DF_Option_Flag_CharaEffect", "DF_Option_Flag_TenkouEffect",
};

// Music and sound-effect volume in percent.
inline constexpr std::array<IntField, 2> kVolumeFields{{
    {"DF_Option_Bgm_Vol", 70, 0, 100, kCounter},
    {"DF_Option_Sound_Vol", 70, 0, 100, kCounter},
}};

// Calendar time (seconds) of the last login bonus. Its first-run value, 01:01:01 on 3 February
// 1900, lies before what an int can hold, so it is the local-time conversion's error value -1:
// equally in the past, which is all the login bonus needs of it.
inline constexpr int kTimeBeforeAnyLogin = -1;
inline constexpr IntField kTimePlayField{"DF_Time_Play", kTimeBeforeAnyLogin, INT_MIN, INT_MAX,
                                         kCounter};
// Step 0-5 of the consecutive-day login bonus last paid.
inline constexpr IntField kLoginBonusTypeField{"DF_Login_Bonus_Type", 0, 0, 5, kId};

inline constexpr std::string_view kAdvertiseBonusKey = "DF_Advertise_Bonus";
inline constexpr std::string_view kReviewBonusKey = "DF_Review_Bonus";
// What a bonus flag holds once set; cleared, it holds its token.
inline constexpr std::string_view kAdvertiseBonusOn = "AdvertiseBonusOn";
inline constexpr std::string_view kReviewBonusOn = "ReviewBonusOn";

// Fields added by the second version of the save format.
inline constexpr IntField kBgQualityField{"DF_Option_Bg_Quality", 2, 0, 2, kId};
inline constexpr std::array<IntField, kFlickDirectionCount> kFlickLengthFields{{
    {"DF_Option_Flick_Length_Up", 100, 10, 700, kCounter},
    {"DF_Option_Flick_Length_Right", 100, 10, 700, kCounter},
    {"DF_Option_Flick_Length_Down", 100, 10, 700, kCounter},
    {"DF_Option_Flick_Length_Left", 100, 10, 700, kCounter},
}};

// The marker of each buy flag and bonus flag: cats 0-8, rides 0-5, music packs 0-5, sound packs
// 0-2, share bonus, review bonus. Nine lower-case letters or digits, all distinct.
inline constexpr std::array<std::string_view, 26> kFlagTokens{
    "ok50llsd9", "3x0pdqxry", "ttp08kftt", "a2sllqyck", "hd0wtflhb", "7zxg02vdh",
    "muaptt0zn", "qssk3843w", "d2veyx0gs",                                         // cats
    "bpagxiuwp", "ldsun7av8", "u9taheaka", "6ol1yxm13", "xwqxnizwk", "on8j1dybv",  // rides
    "gavjsg9u5", "90atzl8rt", "vqjxxvbot", "puw23ydes", "7317bd9g2", "jeqqa3qif",  // music
    "lbc7rd0sm", "wu1rfc048", "ra4uzepz1",                                         // sound packs
    "axmknuj0e",                                                                   // share bonus
    "bppxx71c9",                                                                   // review bonus
};
inline constexpr std::size_t kAdvertiseBonusToken = 24;
inline constexpr std::size_t kReviewBonusToken = 25;

enum class BuyKind { Chara, Ride, Bgm, Sound };

inline constexpr std::array<std::string_view, kCatCount> kBuyFlagCharaKeys{
    "DF_Buy_Flag_Chara_00", "DF_Buy_Flag_Chara_01", "DF_Buy_Flag_Chara_02",
    "DF_Buy_Flag_Chara_03", "DF_Buy_Flag_Chara_04", "DF_Buy_Flag_Chara_05",
    "DF_Buy_Flag_Chara_06", "DF_Buy_Flag_Chara_07", "DF_Buy_Flag_Chara_08",
};
inline constexpr std::array<std::string_view, kRideCount> kBuyFlagRideKeys{
    "DF_Buy_Flag_Ride_00", "DF_Buy_Flag_Ride_01", "DF_Buy_Flag_Ride_02",
    "DF_Buy_Flag_Ride_03", "DF_Buy_Flag_Ride_04", "DF_Buy_Flag_Ride_05",
};
inline constexpr std::array<std::string_view, kBgmCount> kBuyFlagBgmKeys{
    "DF_Buy_Flag_Bgm_00", "DF_Buy_Flag_Bgm_01", "DF_Buy_Flag_Bgm_02",
    "DF_Buy_Flag_Bgm_03", "DF_Buy_Flag_Bgm_04", "DF_Buy_Flag_Bgm_05",
};
inline constexpr std::array<std::string_view, kSoundCount> kBuyFlagSoundKeys{
    "DF_Buy_Flag_Sound_00",
    "DF_Buy_Flag_Sound_01",
    "DF_Buy_Flag_Sound_02",
};

// Owned from the first run: cats white and mike, no ride and the broom, the first packs.
inline constexpr std::array<bool, kCatCount> kCharaOwnedAtFirstRun{
    true, false, false, false, false, false, false, false, true};
inline constexpr std::array<bool, kRideCount> kRideOwnedAtFirstRun{true,  false, false,
                                                                   false, false, true};
inline constexpr std::array<bool, kBgmCount> kBgmOwnedAtFirstRun{true,  false, false,
                                                                 false, false, false};
inline constexpr std::array<bool, kSoundCount> kSoundOwnedAtFirstRun{true, false, false};

struct BuyFlagGroup {
  BuyKind kind;
  std::span<const std::string_view> keys;
  std::size_t firstToken;  // index in kFlagTokens of id 0
  std::string_view clearedWord;
  std::span<const bool> ownedAtFirstRun;
};

// In save and load order.
inline constexpr std::array<BuyFlagGroup, 4> kBuyFlagGroups{{
    {BuyKind::Chara, kBuyFlagCharaKeys, 0, "notChara", kCharaOwnedAtFirstRun},
    {BuyKind::Ride, kBuyFlagRideKeys, 9, "notRide", kRideOwnedAtFirstRun},
    {BuyKind::Bgm, kBuyFlagBgmKeys, 15, "notBgm", kBgmOwnedAtFirstRun},
    {BuyKind::Sound, kBuyFlagSoundKeys, 21, "notSound", kSoundOwnedAtFirstRun},
}};

/// The buy-flag group of `kind`.
constexpr const BuyFlagGroup& buyFlagGroup(BuyKind kind) {
  return kBuyFlagGroups[static_cast<std::size_t>(kind)];
}

// The format's own rules, checked when it compiles rather than when a player's save breaks.
namespace format_checks {

constexpr bool isTokenCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr bool tokensAreWellFormed() {
  for (std::size_t i = 0; i < kFlagTokens.size(); ++i) {
    if (kFlagTokens[i].size() != 9) return false;
    for (char c : kFlagTokens[i]) {
      if (!isTokenCharacter(c)) return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (kFlagTokens[i] == kFlagTokens[j]) return false;
    }
  }
  return true;
}

constexpr bool tokenRangesTile() {
  std::size_t next = 0;
  for (const BuyFlagGroup& group : kBuyFlagGroups) {
    if (group.firstToken != next || group.ownedAtFirstRun.size() != group.keys.size()) {
      return false;
    }
    next += group.keys.size();
  }
  return next == kAdvertiseBonusToken && kReviewBonusToken == kAdvertiseBonusToken + 1 &&
         kReviewBonusToken + 1 == kFlagTokens.size();
}

constexpr bool occursIn(char c, std::string_view text) {
  return text.find(c) != text.npos;
}

constexpr bool textKeyNeverScramblesToZero() {
  if (isTokenCharacter(kTextScrambleKey) || kTextScrambleKey == '-' || kTextScrambleKey == 0) {
    return false;
  }
  for (const BuyFlagGroup& group : kBuyFlagGroups) {
    if (occursIn(kTextScrambleKey, group.clearedWord)) return false;
  }
  return !occursIn(kTextScrambleKey, kAdvertiseBonusOn) &&
         !occursIn(kTextScrambleKey, kReviewBonusOn);
}

static_assert(tokensAreWellFormed(), "flag tokens: nine of [a-z0-9] each, all distinct");
static_assert(tokenRangesTile(), "buy-flag groups must use the tokens in order, one per id");
static_assert(textKeyNeverScramblesToZero(),
              "kTextScrambleKey must not be a character of any scrambled text");

}  // namespace format_checks

}  // namespace pawsprint::player_data
