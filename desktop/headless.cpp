/*
 * Plays a fixed number of frames with no window and writes pictures of them. `runHeadless` puts a
 * view into the director, launches the application, then steps the session, drawing only on frames
 * for which a screenshot is due. The exit status is 1 when the canvas, the launch or a screenshot
 * fails.
 */
#include "desktop/headless.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"

namespace desktop {

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, int bands) {
  if (sdl::SurfaceHandle surface{
          SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)}) {
    return std::make_unique<OffscreenCanvas>(std::move(surface), bands);
  }
  engine::log(engine::LogLevel::Error, "headless",
              std::string("cannot make an offscreen picture: ") + SDL_GetError());
  return nullptr;
}

int runHeadless(const Options& options, sdl::Session& session,
                const std::function<bool()>& launch) {
  const auto canvas = OffscreenCanvas::create(options.width, options.height);
  if (!canvas) {
    return 1;
  }
  engine::Director& director = engine::Director::instance();
  // The view has to be there before `launch`, where the application may set its design resolution
  // on it.
  director.setView(std::make_unique<engine::View>(
      "PawSprint",
      engine::Size{static_cast<float>(options.width), static_cast<float>(options.height)}));
  if (!launch()) {
    return 1;
  }
  engine::View& view = *director.getView();

  // Each timed screenshot at the frame that ends at its time, in frame order.
  struct Shot {
    std::uint64_t frame;
    std::string path;
  };
  std::vector<Shot> shots;
  // Read after `launch`, because the application may set the interval there. At 1/60 s, a
  // screenshot at 0.5 s belongs to frame 30.
  const double interval = director.getAnimationInterval();
  for (const TimedScreenshot& timed : options.screenshotsAt) {
    const auto frame = static_cast<std::uint64_t>(std::llround(timed.seconds / interval));
    // A frame equal to `options.frames` is still taken, after the last step.
    if (frame > static_cast<std::uint64_t>(options.frames)) {
      engine::log(engine::LogLevel::Warning, "headless",
                  timed.path + " is due after the last frame; raise --frames to take it");
      continue;
    }
    shots.push_back({frame, timed.path});
  }
  // `takeDue` only looks at the front of the list, so an unsorted entry would hold up those behind
  // it. Stable, so paths due at the same frame keep their given order.
  std::stable_sort(shots.begin(), shots.end(),
                   [](const Shot& a, const Shot& b) { return a.frame < b.frame; });

  bool saved = true;
  auto nextShot = shots.begin();
  const auto takeDue = [&] {
    bool drawn = false;
    for (; nextShot != shots.end() && nextShot->frame == session.frame(); ++nextShot) {
      // Paths due at the same frame share one drawing.
      if (!drawn) {
        canvas->renderer().drawScene(view);
        drawn = true;
      }
      // Saving comes before `&& saved`, so one failure does not skip the later files.
      saved = canvas->renderer().saveScreenshot(nextShot->path) && saved;
    }
  };
  // Takes the screenshots due at frame 0, before anything has stepped.
  takeDue();
  for (int frame = 0; frame < options.frames; ++frame) {
    session.step();
    takeDue();
  }
  if (!options.screenshot.empty()) {
    canvas->renderer().drawScene(view);
    saved = canvas->renderer().saveScreenshot(options.screenshot) && saved;
  }
  return saved ? 0 : 1;
}

}  // namespace desktop
