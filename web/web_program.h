// The game in a browser page: the services the engine needs (the save store in IndexedDB, the
// Web Audio output through SDL2_mixer, the host methods), an SDL window on the page's canvas
// drawn with WebGL, and one step of the game per animation frame of the page. Given a replay, it
// plays that instead, with the replay's own services, at full speed and deaf to the player.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/host/host_bridge.h"
#include "engine/host/host_services.h"
#include "engine/platform/application.h"
#include "host/ranking_boards.h"
#include "ranking/client/async_ranking.h"
#include "sdl/fixed_step_loop.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_renderer.h"
#include "sdl/session.h"
#include "web/browser_store.h"
#include "web/page_transfer.h"
#include "web/replay_mode.h"

namespace web {

class WebProgram {
 public:
  /// The player's game, or the replay when one is given.
  explicit WebProgram(std::unique_ptr<ReplayMode> replay = nullptr);
  ~WebProgram();
  WebProgram(const WebProgram&) = delete;
  WebProgram& operator=(const WebProgram&) = delete;

  /// Opens the window and the services and launches the game; false (and a log line) when the
  /// page cannot draw.
  bool start();

  /// One animation frame of the page: the inputs since the last one, the game frames owed since
  /// then, and a drawing when anything moved.
  void frame();

  /// The page turned to portrait (the game waits behind the page's hint) or back to landscape.
  void setPortrait(bool portrait);

  /// The keyboard and gamepad focus of the game.
  const engine::FocusNavigator& focus() const { return session_.focus(); }

 private:
  engine::HostServices::Lent playerServices();
  void replayFrame();
  static int watchLifecycle(void* self, SDL_Event* event);
  void translateLifecycle(const SDL_Event& event);
  void handle(const std::vector<sdl::ScheduledInput>& inputs);
  void refit();
  sdl::WindowGeometry geometry() const;

  std::unique_ptr<ReplayMode> replay_;
  std::unique_ptr<BrowserStore> store_;
  PageTransfer transfer_;
  std::unique_ptr<engine::AudioEngine> audio_;
  engine::HostBridge bridge_;
  host::RankingBoards boards_{std::string(kSaveFolder) + "/ranking.txt"};
  // The online ranking at the page's own origin; null when no player id can be kept.
  std::unique_ptr<ranking::AsyncRanking> online_;
  // Installs the replay's or the player's services; goes after the game, before what it lends.
  std::optional<engine::HostServices> services_;
  sdl::WindowHandle window_;
  std::unique_ptr<sdl::SdlRenderer> renderer_;
  sdl::InputTranslator translator_;
  sdl::Session session_;
  std::unique_ptr<engine::Application> application_;
  sdl::FixedStepLoop loop_{0};
  bool portrait_ = false;
  bool hidden_ = false;
  bool drawnOnce_ = false;
};

}  // namespace web
