// The soak under CTest: ten simulated minutes of the monkey on a fixed seed, the same seed
// replaying step for step, and the rules and the read-back catching the faults they are for.
// PAWSPRINT_SOAK_SEED, PAWSPRINT_SOAK_SECONDS, PAWSPRINT_SOAK_UNTIL_STEP and PAWSPRINT_SOAK_TRACE
// change the first test's soak (scripts/soak sets them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/custom_user_default.h"
#include "engine/store/file_store.h"
#include "engine/store/settings_store.h"
#include "tests/soak/player_invariants.h"
#include "tests/soak/save_check.h"
#include "tests/soak/soak_run.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_folder.h"

namespace {

using pawsprint::PlayerData;

std::optional<std::uint64_t> environmentNumber(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  return std::strtoull(text, nullptr, 10);
}

class Soak : public testing_support::GameHarness {
 protected:
  // Each soak in a folder of its own, so that none starts from another's save.
  soak::SoakReport play(soak::SoakOptions options) {
    const testing_support::TempFolder saves("pawsprint-soak");
    options.saveFolder = saves.path().string();
    options.audio = &audio;
    options.host = &host;
    return soak::runSoak(options);
  }
  // A fresh process's state between two soaks of one test.
  void restart() {
    TearDown();
    SetUp();
  }

  testing_support::TempFolder folder{"pawsprint-soak"};
};

// Ten simulated minutes for each kind of player the seed starts from (seed % 3: a first launch,
// fish for the whole shop, counters at the cap), or the one soak the environment asks for.
TEST_F(Soak, RandomInputOnEveryScreenKeepsThePlayerDataSound) {
  const std::optional<std::uint64_t> seed = environmentNumber("PAWSPRINT_SOAK_SEED");
  const std::vector<std::uint64_t> seeds =
      seed ? std::vector<std::uint64_t>{*seed}
           : std::vector<std::uint64_t>{20261223, 20261224, 20261225};
  soak::SoakOptions options;
  options.simulatedSeconds =
      static_cast<double>(environmentNumber("PAWSPRINT_SOAK_SECONDS").value_or(600));
  options.untilStep = environmentNumber("PAWSPRINT_SOAK_UNTIL_STEP");
  options.trace = environmentNumber("PAWSPRINT_SOAK_TRACE").value_or(0) != 0;
  // Another seed, a replay or a short soak need not get everywhere.
  const bool wholeSoak = !seed && !options.untilStep && options.simulatedSeconds >= 600;
  std::set<std::string> visited;
  for (const std::uint64_t each : seeds) {
    options.seed = each;

    const soak::SoakReport report = play(options);
    restart();
    std::cout << "soak seed " << each << ": " << soak::describe(report);
    EXPECT_TRUE(report.failure.empty()) << report.failure;
    if (!wholeSoak) {
      continue;
    }
    EXPECT_GT(report.runsFinished, 0) << "seed " << each;
    EXPECT_GT(report.saves, 0) << "seed " << each;
    for (const auto& [screen, seconds] : report.secondsOnScreen) visited.insert(screen);
  }
  if (!wholeSoak) {
    return;
  }
  // Together these soaks get the monkey through the main screens and into runs that end.
  for (const char* screen :
       {"SCENEMain", "SCENEGame", "SCENEGame/result", "SCENEShop", "SCENEOption", "SCENEStory"}) {
    EXPECT_EQ(visited.count(screen), 1u) << "never on " << screen;
  }
}

TEST_F(Soak, TheSameSeedPlaysTheSameSoakAndAnotherSeedAnother) {
  const auto soakOf = [this](std::uint64_t seed) {
    soak::SoakOptions options;
    options.seed = seed;
    options.simulatedSeconds = 45;
    const soak::SoakReport report = play(options);
    EXPECT_EQ(report.failure, "");
    restart();
    return report;
  };
  const soak::SoakReport first = soakOf(7);
  const soak::SoakReport again = soakOf(7);
  const soak::SoakReport other = soakOf(8);
  EXPECT_EQ(first.steps, again.steps);
  EXPECT_EQ(first.fingerprint, again.fingerprint);
  EXPECT_NE(first.fingerprint, other.fingerprint);
}

TEST_F(Soak, UntilStepStopsAfterThatStep) {
  soak::SoakOptions options;
  options.seed = 3;
  options.untilStep = 25;
  const soak::SoakReport report = play(options);
  EXPECT_EQ(report.steps, 25u);
  EXPECT_EQ(report.failure, "");
}

// A sound first-run record and a change that breaks one rule each.
TEST_F(Soak, EachPlayerDataRuleCatchesItsBreach) {
  const PlayerData sound = *pawsprint::CustomUserDefault::getInstance();
  struct Case {
    const char* expected;
    std::function<void(PlayerData&)> breakIt;
  };
  const Case cases[] = {
      {"mCurrentCatfood = 1000000000 is outside", [](PlayerData& d) { d.mCurrentCatfood = 1e9; }},
      {"mCurrentCatfood = -1 is outside", [](PlayerData& d) { d.mCurrentCatfood = -1; }},
      {"mTotalJump = 1000000001 is outside", [](PlayerData& d) { d.mTotalJump = 1'000'000'001; }},
      {"mMaxMeterSecret[2] = 1000000000", [](PlayerData& d) { d.mMaxMeterSecret[2] = 1e9; }},
      {"mTotalCatfood shrank from 10 to 9", [](PlayerData& d) { d.mTotalCatfood = 9; }},
      {"mTotalSliding shrank from 10 to 3", [](PlayerData& d) { d.mTotalSliding = 3; }},
      {"mMaxMeter[1] shrank from 10 to 0", [](PlayerData& d) { d.mMaxMeter[1] = 0; }},
      {"trophy 5 was taken back", [](PlayerData& d) { d.mTrophyFlag[5] = false; }},
      {"mSelectedCat = 3 is not owned", [](PlayerData& d) { d.mSelectedCat = 3; }},
      {"mSelectedRide = 6 is not owned", [](PlayerData& d) { d.mSelectedRide = 6; }},
      {"mSelectedBgm = 0 is not owned", [](PlayerData& d) { d.mBuyFlagBgm[0] = "notBgm"; }},
      {"mSelectedSound = -1 is not owned", [](PlayerData& d) { d.mSelectedSound = -1; }},
  };
  PlayerData before = sound;
  before.mTotalCatfood = before.mTotalSliding = before.mMaxMeter[1] = 10;
  before.mTrophyFlag[5] = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    soak::PlayerInvariants rules;
    EXPECT_EQ(rules.check(before), std::vector<std::string>{});
    PlayerData after = before;
    c.breakIt(after);
    const std::vector<std::string> broken = rules.check(after);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken.front().find(c.expected), std::string::npos) << broken.front();
  }
  // Spending fish, earning a trophy, buying and equipping a cat and hitting the cap break nothing.
  soak::PlayerInvariants rules;
  PlayerData later = before;
  EXPECT_EQ(rules.check(later), std::vector<std::string>{});
  later.mCurrentCatfood = 0;
  later.mTotalCatfood = later.mTotalScore = 999'999'999;
  later.mTrophyFlag[6] = true;
  later.mBuyFlagChara[3] = pawsprint::player_data::kFlagTokens[3];
  later.mSelectedCat = 3;
  EXPECT_EQ(rules.check(later), std::vector<std::string>{});
}

TEST_F(Soak, TheReadBackFindsADamagedFileAndAFieldSavedOtherwise) {
  const std::string path = folder.file("settings.json");
  engine::FileStore store(path);
  engine::setSettingsStore(&store);
  pawsprint::CustomUserDefault& record = *pawsprint::CustomUserDefault::getInstance();
  record.mCurrentCatfood = 1234;
  record.setBuyRide(true, 3);
  ASSERT_TRUE(record.saveAll());
  const PlayerData saved = record;
  EXPECT_EQ(soak::readBackProblem(path, saved), "");
  EXPECT_EQ(static_cast<const PlayerData&>(record), saved) << "the live record was changed";

  PlayerData other = saved;
  other.mCurrentCatfood = 99;
  EXPECT_NE(soak::readBackProblem(path, other).find("DF_Current_Catfood saved 99 but read 1234"),
            std::string::npos);

  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("{ not a save", file);
    std::fclose(file);
  }
  EXPECT_NE(soak::readBackProblem(path, saved).find("damaged"), std::string::npos);
  EXPECT_NE(soak::readBackProblem(folder.file("none.json"), saved).find("no save file"),
            std::string::npos);
  engine::setSettingsStore(nullptr);
}

}  // namespace
