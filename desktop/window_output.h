// What the window draws with: SDL's GPU renderer, or the software renderer on the window's own
// surface, whichever draws the game faster here. A software OpenGL (llvmpipe, softpipe,
// SwiftShader) behind SDL's renderer rasterises every frame on the CPU and then copies it once
// more to show it: the software renderer draws those same pixels faster and SDL only shows them.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "desktop/command_line.h"
#include "engine/platform/view.h"
#include "sdl/sdl_renderer.h"
#include "sdl/surface_canvas.h"

namespace desktop {

/// Why `auto` picks what it picks, from the name of the OpenGL renderer behind SDL ("llvmpipe
/// (LLVM 15.0.6, 256 bits)"), empty when there is none: true for software, with the reason.
bool prefersSoftware(std::string_view openGlRenderer, std::string& reason);

/// The name of the OpenGL renderer SDL would draw with, from a hidden window of its own; empty
/// when there is no OpenGL (`pawsprint --opengl-renderer` prints it).
std::string openGlRendererName();

class WindowOutput {
 public:
  /// The output `choice` asks for on `window` (auto: see prefersSoftware), with a log line that
  /// says which and why; nullptr (and a log line) when the window cannot be drawn into at all.
  static std::unique_ptr<WindowOutput> open(SDL_Window* window, RendererChoice choice);

  WindowOutput(SDL_Window* window, std::unique_ptr<sdl::SdlRenderer> gpu);
  WindowOutput(SDL_Window* window, std::unique_ptr<sdl::SurfaceCanvas> software);

  /// Draws what the director's running scene shows now, not yet shown.
  void drawScene(const engine::View& view);
  /// Shows what was drawn last.
  void present();
  /// Saves what was drawn last as a PNG file; false (and a log line) on failure.
  bool saveScreenshot(const std::string& path) const;
  /// The drawable size in pixels; call after the window changed size.
  SDL_Point outputSize();

  bool software() const { return software_ != nullptr; }

 private:
  SDL_Window* window_;
  std::unique_ptr<sdl::SdlRenderer> gpu_;
  std::unique_ptr<sdl::SurfaceCanvas> software_;
};

}  // namespace desktop
