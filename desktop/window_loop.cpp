#include "desktop/window_loop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "desktop/frame_pacer.h"
#include "desktop/frame_stats.h"
#include "desktop/window_output.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "sdl/fixed_step_loop.h"
#include "sdl/picture_file.h"
#include "sdl/sdl_gamepads.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_input.h"

namespace desktop {
namespace {

constexpr std::string_view kWindowIcon = "data/icons/pawsprint-64.png";

// A step counts as due this close before its time, so that waking at its deadline never misses
// it to rounding (the debt carries over: the pace stays exact).
constexpr double kStepSlackSeconds = 1e-4;

struct SdlVideo {
  bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  // Without pads (no joystick support in a container) the game still plays.
  bool pads = ready && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  ~SdlVideo() {
    if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (ready) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

void toggleFullscreen(SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    engine::log(engine::LogLevel::Warning, "window",
                std::string("cannot switch full screen: ") + SDL_GetError());
  }
}

// The game's own icon instead of SDL's; a missing picture leaves SDL's (and says so).
void setWindowIcon(SDL_Window* window) {
  const std::string path = engine::resolveAssetPath(kWindowIcon);
  const sdl::SurfaceHandle icon = sdl::loadPictureFile(path);
  if (!icon) {
    engine::log(engine::LogLevel::Warning, "window",
                "no window icon at " + path + ": " + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon.get());
}

// A resizable window, or null (and the reason logged).
sdl::WindowHandle openWindow(const Options& options) {
  // Touch screens: their fingers arrive as fingers; the mouse copies SDL makes of them are not
  // wanted (the translator drops them too).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  sdl::WindowHandle window{SDL_CreateWindow("PawSprint", SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)};
  if (!window) {
    engine::log(engine::LogLevel::Error, "window",
                std::string("cannot open a window: ") + SDL_GetError());
    return window;
  }
  setWindowIcon(window.get());
  return window;
}

// The screenshots asked for at given times, each taken when the session reaches its frame.
class TimedShots {
 public:
  TimedShots(const std::vector<TimedScreenshot>& asked, double frameSeconds) {
    for (const TimedScreenshot& timed : asked) {
      shots_.push_back(
          {static_cast<std::uint64_t>(std::llround(timed.seconds / frameSeconds)), timed.path});
    }
  }

  void takeDue(std::uint64_t frame, WindowOutput& output, engine::View& view) {
    for (auto shot = shots_.begin(); shot != shots_.end();) {
      if (shot->frame != frame) {
        ++shot;
        continue;
      }
      output.drawScene(view);
      output.saveScreenshot(shot->path);
      shot = shots_.erase(shot);
    }
  }

 private:
  struct Shot {
    std::uint64_t frame;
    std::string path;
  };
  std::vector<Shot> shots_;
};

// Hands every waiting SDL event to the session as inputs and carries out the window's own
// (resize, full screen). False once the player closes the window.
bool pollEvents(SDL_Window* window, sdl::InputTranslator& translator, sdl::Gamepads& gamepads,
                sdl::Session& session, const std::function<void()>& refit) {
  bool running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    gamepads.onEvent(event);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const sdl::WindowGeometry geometry{static_cast<float>(windowWidth),
                                       static_cast<float>(windowHeight),
                                       engine::Director::instance().getView()};
    const auto inputs = translator.translate(event, geometry);
    for (const sdl::ScheduledInput& input : inputs) {
      if (const auto* action = std::get_if<sdl::HostAction>(&input.event)) {
        if (*action == sdl::HostAction::Quit) running = false;
        if (*action == sdl::HostAction::Resized) refit();
        if (*action == sdl::HostAction::ToggleFullscreen) {
          toggleFullscreen(window);
          refit();
        }
      }
    }
    session.submit(inputs);
  }
  return running;
}

double millisecondsBetween(FramePacer::Clock::time_point start, FramePacer::Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double secondsOf(FramePacer::Clock::time_point time) {
  return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// Draws and shows what the steps made: a frame drawn in software is shown at its steady time, a
// GPU renderer draws as it shows (and waits for the display itself where it can). Measures the
// frames when asked.
class WindowFrames {
 public:
  using Clock = FramePacer::Clock;

  WindowFrames(WindowOutput& output, bool measure) : output_(output), measure_(measure) {}
  WindowFrames(const WindowFrames&) = delete;
  WindowFrames& operator=(const WindowFrames&) = delete;
  ~WindowFrames() {
    if (!measure_) return;
    for (const std::string& line : stats_.report()) {
      engine::log(engine::LogLevel::Info, "window", line);
    }
  }

  /// After the wake at `now`, whose steps left `owedSeconds` owed: draws when something changed,
  /// then sleeps until the next step is due.
  void show(Clock::time_point now, double owedSeconds, double interval, bool stepped,
            engine::Director& director) {
    // When the last step fell due, and when the next one will: one interval on (what is owed
    // carries over), not one after this wake, so that frames keep their pace instead of
    // drifting by each wake's lateness.
    const Clock::time_point due = now - seconds(owedSeconds);
    if (stepped || !director.isAnimating()) {
      const Clock::time_point drawStart = Clock::now();
      output_.drawScene(*director.getView());
      Clock::duration waited{0};
      if (stepped && output_.software()) {
        const Clock::time_point drawn = Clock::now();
        pacer_.drew(drawn - drawStart);
        pacer_.waitUntil(due + pacer_.showingDelay(seconds(interval)));
        waited = Clock::now() - drawn;
      }
      output_.present();
      const Clock::time_point shown = Clock::now();
      if (measure_ && lastShown_) {
        stats_.add(millisecondsBetween(*lastShown_, shown),
                   millisecondsBetween(now + waited, shown),
                   millisecondsBetween(drawStart + waited, shown));
      }
      lastShown_ = shown;
    }
    pacer_.waitUntil(due + seconds(interval));
  }

 private:
  static Clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
  }

  WindowOutput& output_;
  bool measure_;
  FrameStats stats_;
  FramePacer pacer_;
  std::optional<Clock::time_point> lastShown_;
};

}  // namespace

int runWindow(const Options& options, sdl::Session& session, const std::function<bool()>& launch) {
  const SdlVideo video;
  if (!video.ready) {
    engine::log(engine::LogLevel::Error, "window",
                std::string("cannot open a window (") + SDL_GetError() +
                    "); is there a display? scripts/play runs under xvfb-run without one, or use "
                    "--headless");
    return 1;
  }
  const sdl::WindowHandle window = openWindow(options);
  if (!window) {
    return 1;
  }
  const std::unique_ptr<WindowOutput> output = WindowOutput::open(window.get(), options.renderer);
  if (!output) {
    return 1;
  }

  engine::Director& director = engine::Director::instance();
  const auto refit = [&] {
    const SDL_Point pixels = output->outputSize();
    director.getView()->setFrameSize({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
  };
  director.setView(std::make_unique<engine::View>("PawSprint"));
  refit();
  if (!launch()) {
    return 1;
  }
  // Windowed first, so that a display refusing full screen still leaves a usable window.
  if (options.fullscreen) {
    toggleFullscreen(window.get());
    refit();
  }

  TimedShots shots(options.screenshotsAt, director.getAnimationInterval());
  const auto takeDue = [&] { shots.takeDue(session.frame(), *output, *director.getView()); };
  takeDue();

  sdl::InputTranslator translator;
  sdl::Gamepads gamepads;
  WindowFrames frames(*output, options.frameStats);
  sdl::FixedStepLoop loop(secondsOf(WindowFrames::Clock::now()), kStepSlackSeconds);
  while (pollEvents(window.get(), translator, gamepads, session, refit)) {
    const WindowFrames::Clock::time_point now = WindowFrames::Clock::now();
    const double interval = director.getAnimationInterval();
    const int steps = loop.advance(secondsOf(now), interval, [&] {
      session.step();
      takeDue();
    });
    frames.show(now, loop.owedSeconds(), interval, steps > 0, director);
  }
  return 0;
}

}  // namespace desktop
