// Software drawing onto an SDL surface: engine::SoftwareRenderer with pictures decoded by
// SDL2_image. It draws the offscreen canvas of headless runs and, when it is the faster, the
// window's own surface, which SDL then only has to show.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/render/software_renderer.h"
#include "sdl/sdl_handles.h"

namespace sdl {

/// The picture file of `assetPath` decoded by SDL2_image, as straight-alpha ARGB; nothing (and a
/// log line) when it cannot be read.
std::optional<engine::DecodedPicture> decodePicture(const std::string& assetPath);

class SurfaceCanvas {
 public:
  /// Draws onto `surface` (not owned; see setSurface) in `bands` bands at once.
  explicit SurfaceCanvas(SDL_Surface* surface, int bands = 1);

  /// Draws from now on onto `surface`, which must outlive its use here (a window's surface is
  /// replaced when the window is resized).
  void setSurface(SDL_Surface* surface);

  /// Clears the surface to black and draws `list`, fitted as `view` says.
  void draw(const engine::DrawList& list, const engine::View& view);
  /// Draws what the director's running scene shows now.
  void drawScene(const engine::View& view);

  /// Saves what the surface shows now as a PNG file; false (and a log line) on failure.
  bool saveScreenshot(const std::string& path) const;

  /// The surface's size in pixels.
  SDL_Point outputSize() const;

  /// Pictures decoded so far.
  int decodedPictureCount() const { return renderer_.decodedPictureCount(); }

 private:
  SDL_Surface* surface_;
  // For surfaces whose pixels are not 32-bit ARGB: drawn here, then copied over.
  SurfaceHandle staging_;
  engine::SoftwareRenderer renderer_;
  engine::DrawList scratch_;
};

}  // namespace sdl
