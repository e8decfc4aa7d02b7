// The harness of the game's tests: the headless engine of HeadlessApp plus recording audio and
// host bridges and fresh game singletons (shared services, player data, sound manager).
#pragma once

#include "engine/audio/recording_audio.h"
#include "engine/host/recording_host.h"
#include "tests/support/headless_app.h"

namespace testing_support {

class GameHarness : public HeadlessApp {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::RecordingAudio audio;
  engine::RecordingHost host;
};

}  // namespace testing_support
