// Runs without a window: the software renderer draws into an offscreen surface, as it draws the
// window's when it is the faster, for tests, documentation and CI. No display and no audio device
// needed.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "desktop/command_line.h"
#include "sdl/sdl_handles.h"
#include "sdl/session.h"
#include "sdl/surface_canvas.h"

namespace desktop {

/// An offscreen picture of a fixed size with a software renderer on it.
class OffscreenCanvas {
 public:
  /// nullptr (and a log line) when SDL cannot make the surface.
  static std::unique_ptr<OffscreenCanvas> create(int width, int height, int bands = 1);
  /// A canvas of `surface` (32-bit ARGB), drawn in `bands` bands at once.
  OffscreenCanvas(sdl::SurfaceHandle surface, int bands)
      : surface_(std::move(surface)), renderer_(surface_.get(), bands) {}

  sdl::SurfaceCanvas& renderer() { return renderer_; }
  /// The pixels drawn so far (32-bit ARGB).
  const SDL_Surface& surface() const { return *surface_; }

 private:
  sdl::SurfaceHandle surface_;  // declared first: the renderer draws into it and must go before it
  sdl::SurfaceCanvas renderer_;
};

/// Installs a view of the canvas size, calls `launch` (which starts the first scene), runs
/// --frames frames through `session` and saves the screenshots asked for. Returns the exit status.
int runHeadless(const Options& options, sdl::Session& session, const std::function<bool()>& launch);

}  // namespace desktop
