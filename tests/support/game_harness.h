// The harness of the game's tests: the headless engine of HeadlessApp plus recording audio and
// host bridges and fresh game singletons (shared services, player data, sound manager).
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/recording_audio.h"
#include "engine/host/recording_host.h"
#include "engine/ui/widget.h"
#include "tests/support/headless_app.h"

namespace testing_support {

class GameHarness : public HeadlessApp {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Today's login bonus already given and the clock real: no bonus or review popup comes up
  /// on the title.
  static void quietTitle();
  /// The widget `name` below the layout `root`; fails the test when missing.
  engine::Widget& widget(const engine::Node& root, std::string_view name);
  /// Taps the middle of the widget `name` below the layout `root` through the touch dispatcher.
  void tapWidget(const engine::Node& root, std::string_view name);
  /// Taps the centre of the running scene's widget of that name, wherever it is among the
  /// screen's layers (a failure if there is none).
  void tapWidget(const std::string& name);

  engine::RecordingAudio audio;
  engine::RecordingHost host;
};

}  // namespace testing_support
