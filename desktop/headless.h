// Runs without a window: SDL's software renderer draws into an offscreen surface with the same
// code as the window, for tests, documentation and CI. No display and no audio device needed.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "desktop/command_line.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_renderer.h"
#include "sdl/session.h"

namespace desktop {

/// An offscreen picture of a fixed size with a software renderer on it.
class OffscreenCanvas {
 public:
  /// nullptr (and a log line) when SDL cannot make the surface or the renderer.
  static std::unique_ptr<OffscreenCanvas> create(int width, int height);
  /// A canvas of `surface` drawn by `renderer`, a software renderer made on it.
  OffscreenCanvas(sdl::SurfaceHandle surface, std::unique_ptr<sdl::SdlRenderer> renderer)
      : surface_(std::move(surface)), renderer_(std::move(renderer)) {}

  sdl::SdlRenderer& renderer() { return *renderer_; }
  /// The pixels drawn so far (32-bit ARGB).
  const SDL_Surface& surface() const { return *surface_; }

 private:
  sdl::SurfaceHandle surface_;  // declared first: the renderer draws into it and must go before it
  std::unique_ptr<sdl::SdlRenderer> renderer_;
};

/// Installs a view of the canvas size, calls `launch` (which starts the first scene), runs
/// --frames frames through `session` and saves the screenshots asked for. Returns the exit status.
int runHeadless(const Options& options, sdl::Session& session, const std::function<bool()>& launch);

}  // namespace desktop
