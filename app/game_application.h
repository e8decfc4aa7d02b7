// The application object: the host calls it at launch and whenever the program goes to the
// background or comes back.
#pragma once

#include <memory>

#include "engine/platform/application.h"

namespace pawsprint {

class GameApplication : public engine::Application {
 public:
  /// Fixes the geometry and frame rate, makes the shared services and the player data, picks
  /// the language and runs the splash screen.
  bool applicationDidFinishLaunching() override;
  /// Stops the frame loop, pauses a run on screen and pauses the music.
  void applicationDidEnterBackground() override;
  /// Restarts the frame loop and resumes the music; a paused run stays paused.
  void applicationWillEnterForeground() override;
  /// The pause key pauses a run on screen, as its pause button does; a screen that takes the key
  /// itself (the title: quit?) gets it.
  void applicationPauseKeyPressed() override;
};

/// The process's start hook: writes the one start-up log line (tag "main") and makes the
/// application object for the host to run.
std::unique_ptr<GameApplication> startGameApplication();

}  // namespace pawsprint
