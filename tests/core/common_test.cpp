/*
 * Checks the rules by which Common serves the screens: the state handed from one to the next,
 * skill sums and their labels, file paths by id and language, and the comparison of login days.
 * Common is a single shared object, so the fixture discards it before and after each test, and
 * with it a changed language or clock. The larger rules are tables of cases run through
 * parameterised suites. The day tests install a fixed clock, so their results do not depend on
 * when they run.
 */
#include "core/common.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>

#include "core/custom_user_default.h"
#include "engine/store/memory_store.h"
#include "engine/store/settings_store.h"

namespace pawsprint {
namespace {

// Test names show the case's name instead of its bytes.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
// GoogleTest finds PrintTo through the namespace of the argument's type, so it stands beside the
// case types. The constraint keeps it to types with a name member; SkillCase and IconCase have
// none and bring their own.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class CommonTest : public ::testing::Test {
 protected:
  void SetUp() override { Common::resetInstanceForTesting(); }
  void TearDown() override { Common::resetInstanceForTesting(); }

  Common& common() { return *Common::getInstance(); }
};

// What a screen reads of the hand-over state, so that a reset can be compared with a launch.
struct HandOver {
  bool titleOpening;
  int difficulty;
  bool secretMode;
  bool loginBonusPending;
  int storyChapter;
  bool reviewPopupPending;
  // The language flag has no field of its own here; it shows through these two paths, which differ
  // between Japanese and English.
  std::string optionLayout;
  std::string languagePicture;
  // Compares all fields, so a field added above is compared without further work once handOverOf()
  // fills it.
  bool operator==(const HandOver&) const = default;
};

HandOver handOverOf(const Common& c) {
  // Filled by position: the order must match the fields of HandOver, and two swapped values of the
  // same type would still compile.
  return {c.mTitleOpening,
          c.mDifficulty,
          c.mSecretMode,
          c.mLoginBonusPending,
          c.mStoryChapter,
          c.mReviewPopupPending,
          c.getLayoutPath("UIOption"),
          c.getLanguageImagePath("data/pic/picUITitle/", "logo.png")};
}

// A launch opens the title with its opening, in Japanese, on the first chapter with no popup due;
// initialize() brings a session's changes back to that.
TEST_F(CommonTest, ALaunchOpensTheTitleInJapaneseAndInitializeReturnsThere) {
  Common& c = common();
  const HandOver launch = handOverOf(c);
  EXPECT_TRUE(launch.titleOpening) << "the first title plays its opening";
  EXPECT_EQ(launch.storyChapter, 1) << "the comic screen starts at chapter 1";
  EXPECT_FALSE(launch.loginBonusPending || launch.reviewPopupPending) << "no popup is due yet";
  EXPECT_EQ(launch.optionLayout, "data/pic/UIOption.json") << "the Japanese layouts";
  EXPECT_EQ(launch.languagePicture, "data/pic/picUITitle/logo.png") << "the Japanese pictures";

  // Sets the six plain fields and the language flag, which between them cover everything HandOver
  // holds.
  c.mTitleOpening = false;
  c.mDifficulty = 2;
  c.mSecretMode = true;
  c.mLanguageJp = false;
  c.mLoginBonusPending = true;
  c.mStoryChapter = 4;
  c.mReviewPopupPending = true;
  const HandOver changed = handOverOf(c);
  // Makes sure the snapshot really sees the language change; without that, the equality after
  // initialize() would say nothing about the flag.
  EXPECT_EQ(changed.optionLayout, "data/pic/UIOption_en.json");
  EXPECT_EQ(changed.languagePicture, "data/pic/picUITitle/en/logo.png");

  c.initialize();
  EXPECT_EQ(handOverOf(c), launch);
}

// Powers and labels go by the same index: the label at i is the picture for the power at i.
struct SkillCase {
  int cat;
  int ride;
  Common::SkillPowers powers;
  Common::SkillLabels labels;  // file names in the Japanese folder
};

void PrintTo(const SkillCase& c, std::ostream* out) {
  *out << "cat " << c.cat << " ride " << c.ride;
}

class SkillPowersOf : public CommonTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillPowersOf, CatPlusRideAndTheirLabels) {
  const SkillCase& c = GetParam();
  // Starts from zeros because getSkillParameter() adds to the array it is given.
  Common::SkillPowers powers{};
  Common::getSkillParameter(powers, c.cat, c.ride);
  EXPECT_EQ(powers, c.powers);

  Common::SkillLabels expected;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // An empty name stays empty and gets no folder, since a power of 0 has no picture at all.
    if (!c.labels[i].empty()) expected[i] = "data/pic/picUIShop/" + c.labels[i];
  }
  EXPECT_EQ(common().getSkillString(powers), expected);
}

// A number's picture depends on its place: 3 is labelUpSuper.png in the first two,
// labelUpYellow.png in the third. An id outside its table adds nothing, so cat -1 on ride 3 leaves
// that ride's own {0, 0, 3, 1}, and cat 9 on ride 6 leaves zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillPowersOf,
    ::testing::Values(
        SkillCase{
            8,
            5,
            {3, 3, 6, 2},
            {"labelUpSuper.png", "labelUpSuper.png", "labelUpYellowBig.png", "labelUpBig.png"}},
        SkillCase{0, 0, {0, 0, 0, 0}, {"", "", "", ""}},
        SkillCase{-1, 3, {0, 0, 3, 1}, {"", "", "labelUpYellow.png", "labelUp.png"}},
        SkillCase{5, -1, {0, 1, 3, 1}, {"", "labelUp.png", "labelUpYellow.png", "labelUp.png"}},
        SkillCase{7, 1, {3, 0, 2, 1}, {"labelUpSuper.png", "", "labelUpBig.png", "labelUp.png"}},
        SkillCase{6, 2, {1, 2, 3, 0}, {"labelUp.png", "labelUpBig.png", "labelUpYellow.png", ""}},
        SkillCase{
            3, 4, {1, 3, 4, 0}, {"labelUp.png", "labelUpSuper.png", "labelUpYellowPink.png", ""}},
        SkillCase{9, 6, {0, 0, 0, 0}, {"", "", "", ""}}));  // both outside their tables

TEST_F(CommonTest, GetSkillParameterAddsToWhatThePowersHold) {
  // Ones instead of zeros tell adding from overwriting: 1 + 2 gives 3 in the second place and the
  // others keep their 1. A caller that wants one pair's powers has to clear the array first.
  Common::SkillPowers powers{1, 1, 1, 1};
  Common::getSkillParameter(powers, 1, 2);  // aqua on a skate: 0, 2, 0, 0
  EXPECT_EQ(powers, (Common::SkillPowers{1, 3, 1, 1}));
}

TEST_F(CommonTest, EveryPairStaysInItsLabelRangeAndEveryPowerGetsALabel) {
  // All 54 pairs of the 9 cats and 6 rides. Changing a skill value can produce a sum that has no
  // picture, and this is where that shows.
  for (int cat = 0; cat < 9; ++cat) {
    for (int ride = 0; ride < 6; ++ride) {
      Common::SkillPowers powers{};
      Common::getSkillParameter(powers, cat, ride);
      const Common::SkillLabels labels = common().getSkillString(powers);
      for (std::size_t i = 0; i < powers.size(); ++i) {
        // Holds in both directions: a power of 0 must have no label, and a power other than 0 must
        // have one.
        EXPECT_EQ(labels[i].empty(), powers[i] == 0) << cat << ' ' << ride << " power " << i + 1;
      }
    }
  }
}

TEST_F(CommonTest, LabelsOfUnknownValuesAreEmpty) {
  // Which values are known depends on the place: 4 has no label in the first, though it has one in
  // the third. In the third, 5 falls between the known 4 and 6 and is still empty.
  const Common::SkillLabels labels = common().getSkillString({4, -1, 5, 7});
  EXPECT_EQ(labels, (Common::SkillLabels{"", "", "", ""}));
}

TEST_F(CommonTest, EnglishLabelsComeFromTheEnglishFolder) {
  common().mLanguageJp = false;
  EXPECT_EQ(common().getSkillString({1, 0, 4, 0})[2],
            "data/pic/picUIShop/en/labelUpYellowPink.png");
}

TEST_F(CommonTest, ArmatureFileIsFolderThenRideAnimationThenEnding) {
  EXPECT_EQ(common().getCharaArmatureFile(1, 2),
            "data/pic/Charactor/aqua/ANIMCharaSkate.ExportJson");
  EXPECT_EQ(common().getCharaArmatureFile(0, 0),
            "data/pic/Charactor/white/ANIMCharaNoRide.ExportJson");
  // The last valid ids, 8 for cats and 5 for rides; the next test starts with 9 and 6, the first
  // ones past the end.
  EXPECT_EQ(common().getStrCharaPath(8), "data/pic/Charactor/mike/");
  EXPECT_EQ(common().getStrRidePath(5), "ANIMCharaBroom");
}

TEST_F(CommonTest, InvalidCatOrRideGivesAnEmptyPathInsteadOfReadingPastTheTable) {
  for (const int id : {-1, 9, 1000}) EXPECT_EQ(common().getStrCharaPath(id), "") << id;
  for (const int id : {-1, 6, 1000}) EXPECT_EQ(common().getStrRidePath(id), "") << id;
}

struct IconCase {
  int id;
  const char* bgm;
  const char* sound;
};

void PrintTo(const IconCase& c, std::ostream* out) {
  *out << "id " << c.id;
}

class PackIcons : public CommonTest, public ::testing::WithParamInterface<IconCase> {};

// Unlike cats and rides, an unknown pack id gives a picture instead of an empty path. Music ids 0
// to 4 have their own and the rest tried here get BgmPurple.png; for sounds only 0 and 1 differ
// from SePink.png.
TEST_P(PackIcons, ByIdWithFallbacks) {
  EXPECT_EQ(common().getStrBgmPath(GetParam().id), GetParam().bgm);
  EXPECT_EQ(common().getStrSoundPath(GetParam().id), GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackIcons,
    ::testing::Values(
        IconCase{0, "data/pic/picUIShop/BgmPink.png", "data/pic/picUIShop/SeGreen.png"},
        IconCase{1, "data/pic/picUIShop/BgmGreen.png", "data/pic/picUIShop/SeBlue.png"},
        IconCase{2, "data/pic/picUIShop/BgmOrange.png", "data/pic/picUIShop/SePink.png"},
        IconCase{3, "data/pic/picUIShop/BgmBlue.png", "data/pic/picUIShop/SePink.png"},
        IconCase{4, "data/pic/picUIShop/BgmGray.png", "data/pic/picUIShop/SePink.png"},
        IconCase{5, "data/pic/picUIShop/BgmPurple.png", "data/pic/picUIShop/SePink.png"},
        IconCase{6, "data/pic/picUIShop/BgmPurple.png", "data/pic/picUIShop/SePink.png"},
        IconCase{-1, "data/pic/picUIShop/BgmPurple.png", "data/pic/picUIShop/SePink.png"}));

TEST_F(CommonTest, LayoutsWithAnEnglishTwinLoadItInEnglishOnly) {
  EXPECT_EQ(common().getLayoutPath("UIOption"), "data/pic/UIOption.json");
  EXPECT_EQ(common().getLayoutPath("UITrophy"), "data/pic/UITrophy.json");
  common().mLanguageJp = false;
  EXPECT_EQ(common().getLayoutPath("UIOption"), "data/pic/UIOption_en.json");
  EXPECT_EQ(common().getLayoutPath("UIStoryMain"), "data/pic/UIStoryMain_en.json");
  // UITrophy and UIGameStatus have no English twin, so they keep the plain path in English too;
  // adding the ending to every name would ask for files that are not expected.
  EXPECT_EQ(common().getLayoutPath("UITrophy"), "data/pic/UITrophy.json");
  EXPECT_EQ(common().getLayoutPath("UIGameStatus"), "data/pic/UIGameStatus.json");
}

// Pictures mark English by a folder, layouts by a file ending: here en/ goes between the given
// folder, which brings its own slash, and the file name.
TEST_F(CommonTest, ImagesWithAnEnglishTwinLieInTheEnFolder) {
  EXPECT_EQ(common().getLanguageImagePath("data/pic/picTutorial/", "tutorialJump.png"),
            "data/pic/picTutorial/tutorialJump.png");
  common().mLanguageJp = false;
  EXPECT_EQ(common().getLanguageImagePath("data/pic/picTutorial/", "tutorialJump.png"),
            "data/pic/picTutorial/en/tutorialJump.png");
}

// A calendar moment in local time.
struct LocalTime {
  int year;
  int month;  // 1-12
  int day;
  int hour;
  int minute;
  int second;
};

std::time_t toTime(const LocalTime& t) {
  std::tm date{};
  // std::tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4.
  date.tm_year = t.year - 1900;
  date.tm_mon = t.month - 1;
  date.tm_mday = t.day;
  date.tm_hour = t.hour;
  date.tm_min = t.minute;
  date.tm_sec = t.second;
  // A negative value leaves it to mktime() to find out whether daylight saving time applies; a
  // fixed 0 could shift summer times by an hour and move those near midnight to another day.
  date.tm_isdst = -1;
  return std::mktime(&date);
}

struct DayCase {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  LocalTime now;
  LocalTime last;
  // -1 for the same date, 1 when the day of the month is one higher, 2 for everything else.
  int expected;
};

class DayComparison : public CommonTest, public ::testing::WithParamInterface<DayCase> {};

// AcrossMidnight is two seconds apart yet gives 1, as 11 is 10 + 1. AcrossMonthEnd gives 2, as 1
// is not 31 + 1, while the 4th of June after the 3rd of May gives 1. The answer -1 needs the whole
// date: the same day number in another month or year gives 2.
TEST_P(DayComparison, ComparesLocalCalendarDates) {
  const std::time_t now = toTime(GetParam().now);
  // Captured by value because Common keeps the clock after this function has returned, until
  // TearDown() discards it.
  common().setClockForTesting([now] { return now; });
  EXPECT_EQ(common().isOneDayCourse(static_cast<long>(toTime(GetParam().last))),
            GetParam().expected);
}

// Only the day of the month decides a consecutive day: the login bonus has always counted so, and
// a new month or year after the last day of the month starts the series again.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayComparison,
    ::testing::Values(
        DayCase{"EarlierSameDay", {2024, 5, 10, 23, 59, 59}, {2024, 5, 10, 0, 0, 0}, -1},
        DayCase{"SameMoment", {2024, 5, 10, 12, 0, 0}, {2024, 5, 10, 12, 0, 0}, -1},
        DayCase{"AcrossMidnight", {2024, 5, 11, 0, 0, 1}, {2024, 5, 10, 23, 59, 59}, 1},
        DayCase{"YesterdayMorning", {2024, 5, 11, 23, 0, 0}, {2024, 5, 10, 0, 0, 0}, 1},
        DayCase{"TwoDaysAgo", {2024, 5, 12, 0, 0, 0}, {2024, 5, 10, 23, 59, 59}, 2},
        DayCase{"AcrossMonthEnd", {2024, 2, 1, 9, 0, 0}, {2024, 1, 31, 21, 0, 0}, 2},
        DayCase{"AcrossLeapDay", {2024, 3, 1, 9, 0, 0}, {2024, 2, 29, 21, 0, 0}, 2},
        DayCase{"AcrossYearEnd", {2024, 1, 1, 0, 0, 5}, {2023, 12, 31, 23, 59, 55}, 2},
        DayCase{"NextDayOfMonthAMonthLater", {2024, 6, 4, 12, 0, 0}, {2024, 5, 3, 12, 0, 0}, 1},
        DayCase{"SameDayOfMonthOtherMonth", {2024, 5, 10, 12, 0, 0}, {2024, 4, 10, 12, 0, 0}, 2},
        DayCase{"SameDateOtherYear", {2024, 5, 10, 12, 0, 0}, {2023, 5, 10, 12, 0, 0}, 2},
        DayCase{"LastVisitLater", {2024, 5, 10, 12, 0, 0}, {2024, 5, 11, 12, 0, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommonTest, FirstRunLoginTimeCountsAsANewDay) {
  engine::MemoryStore empty;
  engine::setSettingsStore(&empty);
  // Makes the next getInstance() read from the empty store, so that mTimePlay is the value of a
  // first run.
  CustomUserDefault::resetInstanceForTesting();
  const int firstRunTime = CustomUserDefault::getInstance()->mTimePlay;
  // Discards the settings read from the empty store before it is taken out, so later tests do not
  // get them; the store itself is local and must not stay installed.
  CustomUserDefault::resetInstanceForTesting();
  engine::setSettingsStore(nullptr);

  // Two days years apart, so the result cannot hang on one lucky date.
  for (const LocalTime today : {LocalTime{2024, 5, 10, 12, 0, 0}, LocalTime{2030, 1, 1, 0, 0, 0}}) {
    const std::time_t now = toTime(today);
    common().setClockForTesting([now] { return now; });
    EXPECT_EQ(common().isOneDayCourse(firstRunTime), Common::kNewDayAfterGap);
  }
}

TEST_F(CommonTest, AnInstalledClockIsWhatGetCurrentTimeReads) {
  // A fixed moment in seconds, which has to come back unchanged.
  common().setClockForTesting([] { return std::time_t{1'700'000'000}; });
  EXPECT_EQ(common().getCurrentTime(), 1'700'000'000);
}

}  // namespace
}  // namespace pawsprint
