// The game's application object: the one piece of the game the host calls itself, once at
// launch and whenever the program goes to the background or comes back.
#pragma once

#include <string>

namespace engine {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The application of the process, or nullptr before one was made.
  static Application* instance();

  /// Builds the first scene; returns false when the game cannot start.
  virtual bool applicationDidFinishLaunching() = 0;
  /// The program lost the screen (focus lost, minimised).
  virtual void applicationDidEnterBackground() = 0;
  /// The program has the screen again.
  virtual void applicationWillEnterForeground() = 0;
  /// The host's pause key (Escape on the desktop): the pause button of a screen that has one.
  virtual void applicationPauseKeyPressed() {}

  /// The device's language as a two-letter code ("ja", "en", "fr" ...).
  const std::string& currentLanguageCode() const { return languageCode_; }
  /// Set by the host before launch.
  void setCurrentLanguageCode(std::string code) { languageCode_ = std::move(code); }

 private:
  std::string languageCode_ = "en";
};

}  // namespace engine
