#include "tests/support/game_harness.h"

#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/audio/audio_engine.h"
#include "engine/host/host_bridge.h"

namespace testing_support {
namespace {

void resetGameSingletons() {
  pawsprint::Common::resetInstanceForTesting();
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  pawsprint::SoundBgm::resetInstanceForTesting();
  pawsprint::clearScreenRegistry();
}

}  // namespace

void GameHarness::SetUp() {
  HeadlessApp::SetUp();
  engine::setAudioEngine(&audio);
  engine::setHostBridge(&host);
  resetGameSingletons();
}

void GameHarness::TearDown() {
  HeadlessApp::TearDown();
  resetGameSingletons();
  engine::setAudioEngine(nullptr);
  engine::setHostBridge(nullptr);
}

}  // namespace testing_support
