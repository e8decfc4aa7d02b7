// A thousand damaged save files, each started through the real path (the file store opening the
// file, the player data loading from it): nothing crashes, a file the store refuses is set aside
// byte for byte, and every field whose entry came through intact keeps its saved value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "core/custom_user_default.h"
#include "core/player_data_tables.h"
#include "engine/store/file_store.h"
#include "engine/store/settings_store.h"
#include "tests/core/log_capture.h"
#include "tests/robustness/save_damage.h"
#include "tests/robustness/saved_fields.h"
#include "tests/support/temp_folder.h"

namespace {

using pawsprint::CustomUserDefault;
using pawsprint::PlayerData;
using Entries = engine::MemoryStore::Entries;

constexpr std::uint32_t kSeed = 20261223;
constexpr int kCases = 1'000;

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The saved fields in which `a` and `b` differ (by what `read` shows of them); empty when none.
std::string differences(
    const PlayerData& a, const PlayerData& b,
    robustness::SavedField::Reader robustness::SavedField::*read = &robustness::SavedField::show) {
  std::string text;
  for (const robustness::SavedField& field : robustness::savedFields()) {
    if ((field.*read)(a) != (field.*read)(b)) {
      text += field.key + ": '" + (field.*read)(a) + "' then '" + (field.*read)(b) + "'; ";
    }
  }
  return text;
}

// The record the player data starts with from `store`, as a launch makes it.
PlayerData startFrom(engine::SettingsStore& store) {
  engine::setSettingsStore(&store);
  CustomUserDefault::resetInstanceForTesting();
  const PlayerData started = *CustomUserDefault::getInstance();
  return started;
}

class DamagedSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MemoryStore empty;
    firstRun_ = startFrom(empty);
    engine::MemoryStore saved;
    startFrom(saved);
    CustomUserDefault& player = *CustomUserDefault::getInstance();
    robustness::fillMidGame(player);
    ASSERT_TRUE(player.saveAll());
    midGame_ = player;
    savedEntries_ = saved.entries();
  }
  void TearDown() override {
    CustomUserDefault::resetInstanceForTesting();
    engine::setSettingsStore(nullptr);
  }

  // Ids index the game's tables: whatever the file held, they must be within them.
  static void expectIdsInTables(const PlayerData& data) {
    using namespace pawsprint::player_data;
    EXPECT_TRUE(data.mSelectedCat >= 0 && data.mSelectedCat < kCatCount) << data.mSelectedCat;
    EXPECT_TRUE(data.mSelectedRide >= 0 && data.mSelectedRide < kRideCount) << data.mSelectedRide;
    EXPECT_TRUE(data.mSelectedBgm >= 0 && data.mSelectedBgm < kBgmCount) << data.mSelectedBgm;
    EXPECT_TRUE(data.mSelectedSound >= 0 && data.mSelectedSound < kSoundCount);
    EXPECT_TRUE(data.mLoginBonusType >= 0 && data.mLoginBonusType <= 5) << data.mLoginBonusType;
    EXPECT_TRUE(data.mOptionBgQuality >= 0 && data.mOptionBgQuality <= 2);
    EXPECT_TRUE(data.mMakeFirstData && data.mMakeSecondData);
  }

  void expectSetAsideWhole(const engine::FileStore& store, const robustness::DamagedSave& damaged,
                           const PlayerData& started,
                           const pawsprint::testing::LogCapture& log) const {
    EXPECT_EQ(readBytes(store.setAsidePath()), damaged.bytes) << "the set-aside copy differs";
    EXPECT_FALSE(std::filesystem::exists(store.path())) << "the damaged file is still in place";
    EXPECT_TRUE(started == firstRun_)
        << "a refused file must start as a first run, not with " << differences(firstRun_, started);
    bool reported = false;
    for (const std::string& line : log.lines()) {
      reported = reported || (line.starts_with("store: ") &&
                              line.find(store.setAsidePath()) != std::string::npos);
    }
    EXPECT_TRUE(reported) << "no log line names where the file went";
  }

  void expectIntactFieldsKept(const engine::FileStore& store, const PlayerData& started) const {
    for (const robustness::SavedField& field : robustness::savedFields()) {
      const auto loaded = store.entries().find(field.key);
      const bool intact =
          loaded != store.entries().end() && loaded->second == savedEntries_.at(field.key);
      if (intact) {
        EXPECT_EQ(field.show(started), field.show(midGame_)) << field.key << " came through intact";
      }
    }
  }

  PlayerData firstRun_;
  PlayerData midGame_;
  Entries savedEntries_;
};

TEST_F(DamagedSaves, EachStartsSetsAsideOrKeepsEveryIntactField) {
  testing_support::TempFolder folder;
  const std::filesystem::path path = folder.path() / "save.dat";
  std::mt19937 random(kSeed);
  int refused = 0;
  for (int index = 0; index < kCases && !HasFailure(); ++index) {
    const robustness::DamagedSave damaged = robustness::damageSave(savedEntries_, random);
    SCOPED_TRACE("case " + std::to_string(index) + " of seed " + std::to_string(kSeed) + ": " +
                 damaged.description);
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
    writeBytes(path, damaged.bytes);

    const pawsprint::testing::LogCapture log;
    engine::FileStore store(path.string());
    const PlayerData started = startFrom(store);
    const bool setAside = !store.setAsidePath().empty();
    refused += setAside ? 1 : 0;
    if (damaged.mustBeRefused) {
      EXPECT_TRUE(setAside) << "damage the file's checks must catch";
    }
    if (damaged.wellFormed) {
      EXPECT_FALSE(setAside) << "a well-formed file was refused";
      EXPECT_TRUE(store.entries() == damaged.entries) << "entries read back differ";
    }
    if (setAside) {
      expectSetAsideWhole(store, damaged, started, log);
    } else {
      expectIntactFieldsKept(store, started);
    }
    expectIdsInTables(started);

    // The game goes on from what it started with: its next save keeps exactly that.
    ASSERT_TRUE(CustomUserDefault::getInstance()->saveAll());
    engine::FileStore reopened(path.string());
    EXPECT_TRUE(reopened.setAsidePath().empty());
    const PlayerData restarted = startFrom(reopened);
    // A foreign marker may come back other bytes, but never with another meaning.
    EXPECT_EQ(differences(started, restarted, &robustness::SavedField::meaning), "")
        << "a save changed the record";
  }
  RecordProperty("set_aside", refused);
  RecordProperty("loaded", kCases - refused);
  // Both ways out must have been taken many times, or the damage is too mild or too rough.
  EXPECT_GT(refused, kCases / 5);
  EXPECT_LT(refused, kCases * 4 / 5);
}

}  // namespace
