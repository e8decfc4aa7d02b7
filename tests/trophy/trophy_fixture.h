// The trophy tests' fixture: the game harness with the generated assets, fresh player data and a
// running screen for popups and lists to go into.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "tests/support/game_harness.h"

namespace trophy_testing {

class TrophyTest : public testing_support::GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    screen = &runScene();
  }

  static pawsprint::CustomUserDefault& data() {
    return *pawsprint::CustomUserDefault::getInstance();
  }
  static pawsprint::Common& common() { return *pawsprint::Common::getInstance(); }

  /// Marks trophies [first, last] earned.
  static void earn(int first, int last) {
    for (int id = first; id <= last; ++id) {
      data().mTrophyFlag[static_cast<std::size_t>(id)] = true;
    }
  }

  /// The player data as the store holds it: what a restart would load.
  static pawsprint::PlayerData reloaded() {
    pawsprint::CustomUserDefault::resetInstanceForTesting();
    return data();
  }

  /// Path of the picture a sprite shows; empty for none.
  static std::string picturePath(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getPicture() ? sprite->getPicture()->path() : std::string{};
  }

  /// How many times effect `path` has been started so far.
  std::size_t timesPlayed(std::string_view path) const {
    std::size_t count = 0;
    for (const engine::AudioCall& call : audio.calls()) {
      count += call.operation == engine::AudioOperation::PlayEffect && call.path == path;
    }
    return count;
  }

  engine::Scene* screen = nullptr;
};

}  // namespace trophy_testing
