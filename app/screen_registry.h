// Which scene each screen opens with. The shell hands over between screens it does not know
// (the splash opens the title, the run returns to it): every screen registers its scene factory
// here once, at start-up, and others ask for it by name.
#pragma once

#include <functional>
#include <memory>

#include "app/screen_table.h"
#include "engine/scene/scene.h"

namespace pawsprint {

using SceneFactory = std::function<std::shared_ptr<engine::Scene>()>;

/// Registers the scene factory of `screen` (replacing any earlier one).
void registerScreen(Screen screen, SceneFactory factory);

/// A fresh scene of `screen`, or nullptr when that screen has not been registered. While the
/// data of `screen` is still arriving, a scene that waits for it and then opens the screen.
std::shared_ptr<engine::Scene> makeScreenScene(Screen screen);

/// Forgets every registration (tests).
void clearScreenRegistry();

/// A screen that the application asks to pause when the program goes to the background.
class BackgroundPausable {
 public:
  virtual ~BackgroundPausable() = default;
  /// Pauses the screen and shows its pause panel (unless it has reason not to).
  virtual void showPause() = 0;
};

/// A screen that takes the pause key (Escape, the pad's B or Start) when no way back of it is in
/// reach: the title asks whether to quit.
class PauseKeyTaker {
 public:
  virtual ~PauseKeyTaker() = default;
  virtual void pauseKeyPressed() = 0;
};

}  // namespace pawsprint
