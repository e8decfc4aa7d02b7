// A damaged creation flag of either save version must not turn the fields it stands for back to
// their first-run values: the saved fields are there and load as saved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/custom_user_default.h"
#include "core/player_data_tables.h"
#include "engine/store/memory_store.h"
#include "engine/store/settings_store.h"
#include "tests/core/log_capture.h"
#include "tests/robustness/saved_fields.h"

namespace {

using pawsprint::CustomUserDefault;
using pawsprint::PlayerData;
using namespace pawsprint::player_data;

// One case: `damage` is called with the store and `key`, and `name` labels the case in test names
// and failure messages.
struct FlagDamage {
  const char* name;
  std::string_view key;
  std::function<void(engine::MemoryStore&, std::string_view)> damage;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const FlagDamage& damage, std::ostream* out) {
  *out << damage.name;
}

class DamagedVersionFlag : public ::testing::TestWithParam<FlagDamage> {
 protected:
  // The store is local to the test body and already destroyed here, so the global pointer to it
  // must not stay set for the next test.
  void TearDown() override {
    CustomUserDefault::resetInstanceForTesting();
    engine::setSettingsStore(nullptr);
  }
};

TEST_P(DamagedVersionFlag, KeepsTheFieldsItStandsFor) {
  engine::MemoryStore store;
  engine::setSettingsStore(&store);
  CustomUserDefault::resetInstanceForTesting();
  robustness::fillMidGame(*CustomUserDefault::getInstance());
  // A copy of the plain data, since the instance is reset before the comparison.
  const PlayerData saved = *CustomUserDefault::getInstance();
  ASSERT_TRUE(saved.mMakeFirstData && saved.mMakeSecondData);
  ASSERT_TRUE(CustomUserDefault::getInstance()->saveAll());

  GetParam().damage(store, GetParam().key);
  // Capturing starts after the save and the damage, so the single line expected below must come
  // from the reload.
  const pawsprint::testing::LogCapture log;
  CustomUserDefault::resetInstanceForTesting();
  const PlayerData loaded = *CustomUserDefault::getInstance();

  for (const robustness::SavedField& field : robustness::savedFields()) {
    EXPECT_EQ(field.show(loaded), field.show(saved)) << field.key;
  }
  // An ASSERT, because the next line reads the first element.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(GetParam().key), std::string::npos) << log.lines()[0];
}

// The key must be in the store, as erasing the end iterator is undefined; the test's saveAll comes
// first.
const auto dropped = [](engine::MemoryStore& store, std::string_view key) {
  auto entries = store.entries();
  entries.erase(entries.find(key));
  store.replaceEntries(std::move(entries));
};
const auto cleared = [](engine::MemoryStore& store, std::string_view key) {
  store.setBool(key, false);
};
// Stores 1 as an int, so what is wrong is the type rather than a false value.
const auto retyped = [](engine::MemoryStore& store, std::string_view key) { store.setInt(key, 1); };

// Two flags by three kinds of damage give six cases. The names become test name suffixes, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Flags, DamagedVersionFlag,
    ::testing::Values(FlagDamage{"FirstDropped", kMakeFirstDataKey, dropped},
                      FlagDamage{"FirstCleared", kMakeFirstDataKey, cleared},
                      FlagDamage{"FirstRetyped", kMakeFirstDataKey, retyped},
                      FlagDamage{"SecondDropped", kMakeSecondDataKey, dropped},
                      FlagDamage{"SecondCleared", kMakeSecondDataKey, cleared},
                      FlagDamage{"SecondRetyped", kMakeSecondDataKey, retyped}),
    [](const ::testing::TestParamInfo<FlagDamage>& info) { return std::string(info.param.name); });

}  // namespace
