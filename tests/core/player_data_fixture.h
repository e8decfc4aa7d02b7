// Shared set-up of the player-data tests: a recording store installed as the settings store, a
// fresh record per test, and records filled so that every field differs from its first-run value.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/custom_user_default.h"
#include "engine/store/settings_store.h"
#include "tests/core/recording_store.h"

namespace pawsprint::testing {

/// Sets every field of `data`: integers to distinct values other than their first-run values,
/// booleans and flags alternately. Variants 0 and 1 give every boolean opposite values, so that
/// between them a field that is not saved, or saved under another field's key, shows.
void fillDistinct(CustomUserDefault& data, int variant);

/// Every field of `data`, one per line, for readable failure messages.
std::string describe(const PlayerData& data);

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setSettingsStore(&store);
    CustomUserDefault::resetInstanceForTesting();
  }
  void TearDown() override {
    CustomUserDefault::resetInstanceForTesting();
    engine::setSettingsStore(nullptr);
  }

  /// A fresh record loaded from the store, as after a restart; loading must not write.
  CustomUserDefault& restart() {
    CustomUserDefault::resetInstanceForTesting();
    store.clearRecord();
    CustomUserDefault& data = *CustomUserDefault::getInstance();
    EXPECT_TRUE(store.writes().empty()) << "loading wrote to the store";
    return data;
  }

  /// The record a fresh install starts with.
  static PlayerData firstRunRecord();

  /// Removes `key` from the store.
  void erase(std::string_view key);

  RecordingStore store;
};

}  // namespace pawsprint::testing
