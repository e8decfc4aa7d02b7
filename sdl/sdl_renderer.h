// Draws the engine's draw list with an SDL renderer: the window's GPU renderer (OpenGL, GLES or
// WebGL). Axis-aligned pictures go through the copy path; rotated or sheared ones become two
// textured triangles. Pictures are decoded with SDL2_image the first time they are drawn, handed to
// a texture and the decoded pixels dropped: the texture on the engine's Picture is the one copy,
// kept until the picture is dropped. (Software drawing is engine::SoftwareRenderer's.)
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_transform.h"
#include "sdl/sdl_handles.h"

namespace sdl {

class SdlRenderer {
 public:
  /// Takes over `renderer`; the pictures it draws keep their textures until it goes.
  explicit SdlRenderer(RendererHandle renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears the output to black and draws `list`, fitted as `view` says (its frame size should
  /// be the output size in pixels).
  void draw(const engine::DrawList& list, const engine::View& view);
  /// Draws what the director's running scene shows now.
  void drawScene(const engine::View& view);

  /// Saves what the output shows now as a PNG file; false (and a log line) on failure.
  bool saveScreenshot(const std::string& path) const;

  /// The output size in pixels (the window's drawable size, or the offscreen surface's).
  SDL_Point outputSize() const;

  SDL_Renderer* get() const { return renderer_.get(); }

  /// Pictures decoded so far by this renderer.
  int decodedPictureCount() const { return decodedPictures_; }

  /// The token that tells textures whether their renderer still lives (internal).
  struct Life {};

 private:
  using PixelTransform = engine::PixelTransform;

  // The renderer's texture record of `picture` (made on first use), as the .cpp's own type.
  void* attachmentFor(const engine::Picture& picture);
  void drawPicture(const engine::DrawCommand& command, const PixelTransform& transform);
  // The three ways of drawing a picture: axis-aligned and turned ones through the copy path
  // (turned returns false for a sheared transform), sheared ones as two triangles.
  void drawAligned(SDL_Texture* texture, const engine::DrawCommand& command,
                   const PixelTransform& transform, const SDL_Rect& sourceRect);
  bool drawTurned(SDL_Texture* texture, const engine::DrawCommand& command,
                  const PixelTransform& transform, const SDL_Rect& sourceRect);
  void drawSheared(SDL_Texture* texture, const engine::DrawCommand& command,
                   const PixelTransform& transform);
  void drawFill(const engine::DrawCommand& command, const PixelTransform& transform);
  void drawQuad(SDL_Texture* texture, const engine::DrawCommand& command,
                const PixelTransform& transform, float u0, float v0, float u1, float v1);
  void pushClip(const engine::Rect& designRect, const engine::View& view);
  void popClip();
  void applyClip();

  RendererHandle renderer_;
  // Declared after renderer_, so it dies first: textures then know not to free themselves twice.
  std::shared_ptr<Life> life_;
  std::vector<SDL_Rect> clips_;
  engine::DrawList scratch_;
  int decodedPictures_ = 0;
};

}  // namespace sdl
