#include "sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/scene/director.h"
#include "sdl/picture_file.h"

namespace sdl {
namespace {

// A texture attached to an engine::Picture. It belongs to one SDL renderer: SDL frees every texture
// of a renderer with it, so a texture outliving its renderer must not free itself again, and a
// later renderer must not draw it.
struct AttachedTexture {
  SDL_Texture* texture = nullptr;  // nullptr when the file could not be decoded
  std::weak_ptr<SdlRenderer::Life> owner;
  // Texture pixels per design unit: 1 but in a reduced picture set (picture_sizes.h).
  float texelsPerUnitX = 1;
  float texelsPerUnitY = 1;

  AttachedTexture() = default;
  AttachedTexture(const AttachedTexture&) = delete;
  AttachedTexture& operator=(const AttachedTexture&) = delete;
  ~AttachedTexture() {
    if (texture && !owner.expired()) {
      SDL_DestroyTexture(texture);  // otherwise freed with its renderer
    }
  }
};

// Below this many pixels of skew over a whole picture, a transform draws as an axis-aligned copy:
// rotations of 0 degrees leave no skew at all, and a hundredth of a pixel is invisible.
constexpr float kAlignedTolerancePixels = 0.01f;

SDL_BlendMode blendOf(const engine::DrawCommand& command) {
  return command.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Edges rounded to whole pixels, each on its own: neighbouring rectangles then tile without gaps
// or overlaps, where rounding a position and a size separately would leave seams.
SDL_FRect snapped(float x0, float y0, float x1, float y1) {
  const float left = std::round(std::min(x0, x1));
  const float right = std::round(std::max(x0, x1));
  const float top = std::round(std::min(y0, y1));
  const float bottom = std::round(std::max(y0, y1));
  return {left, top, right - left, bottom - top};
}

SDL_Rect intersect(const SDL_Rect& first, const SDL_Rect& second) {
  const int left = std::max(first.x, second.x);
  const int top = std::max(first.y, second.y);
  const int right = std::min(first.x + first.w, second.x + second.w);
  const int bottom = std::min(first.y + first.h, second.y + second.h);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

SdlRenderer::SdlRenderer(RendererHandle renderer)
    : renderer_(std::move(renderer)), life_(std::make_shared<Life>()) {}

SdlRenderer::~SdlRenderer() = default;

SDL_Point SdlRenderer::outputSize() const {
  SDL_Point size{0, 0};
  SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y);
  return size;
}

void* SdlRenderer::attachmentFor(const engine::Picture& picture) {
  if (auto* attached = static_cast<AttachedTexture*>(picture.backendTexture(life_.get()))) {
    return attached;
  }
  // make_shared keeps each Life's memory until its last weak owner is gone, so a key of a dead
  // renderer never equals the key of a living one.
  auto attached = std::make_shared<AttachedTexture>();
  attached->owner = life_;
  const std::string path = engine::resolveAssetPath(picture.path());
  if (SurfaceHandle loaded = loadPictureFile(path)) {
    // The decoded surface goes as soon as the texture holds its pixels.
    attached->texture = SDL_CreateTextureFromSurface(renderer_.get(), loaded.get());
    const engine::Size design = picture.size();
    if (design.width > 0 && design.height > 0) {
      attached->texelsPerUnitX = static_cast<float>(loaded->w) / design.width;
      attached->texelsPerUnitY = static_cast<float>(loaded->h) / design.height;
    }
  }
  if (attached->texture) {
    ++decodedPictures_;
  } else {
    // Reported once: the failed attempt stays attached, so the picture is not retried each frame.
    engine::log(engine::LogLevel::Warning, "render",
                "cannot draw " + path + ": " + SDL_GetError() + "; check the data folder (--data)");
  }
  AttachedTexture* result = attached.get();
  picture.setBackendTexture(life_.get(), std::move(attached));
  return result;
}

void SdlRenderer::draw(const engine::DrawList& list, const engine::View& view) {
  SDL_Renderer* renderer = renderer_.get();
  clips_.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // Nothing beyond the view's frame, should the output be larger for a moment (a resize).
  const engine::Size frame = view.frameSize();
  clips_.push_back({0, 0, static_cast<int>(std::lround(frame.width)),
                    static_cast<int>(std::lround(frame.height))});
  applyClip();

  // Design space (y up) to window pixels (y down), from the view's no-border fit.
  const engine::Vec2 origin = view.designToWindow({0, 0});
  const float scaleX = view.scaleX();
  const float scaleY = view.scaleY();

  for (const engine::DrawCommand& command : list.commands()) {
    switch (command.kind) {
      case engine::DrawCommand::Kind::PushClip:
        pushClip(command.clip, view);
        continue;
      case engine::DrawCommand::Kind::PopClip:
        popClip();
        continue;
      case engine::DrawCommand::Kind::Picture:
      case engine::DrawCommand::Kind::Fill:
        break;
    }
    if (!clips_.empty() && (clips_.back().w == 0 || clips_.back().h == 0)) {
      continue;  // clipped away entirely
    }
    const PixelTransform pixel = PixelTransform::of(command.transform, scaleX, scaleY, origin);
    if (command.kind == engine::DrawCommand::Kind::Picture) {
      drawPicture(command, pixel);
    } else {
      drawFill(command, pixel);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderer::drawScene(const engine::View& view) {
  scratch_.clear();
  engine::Director::instance().drawScene(scratch_);
  draw(scratch_, view);
}

bool SdlRenderer::saveScreenshot(const std::string& path) const {
  const SDL_Point size = outputSize();
  SurfaceHandle shot{SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32)};
  if (!shot || SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                    shot->pitch) != 0) {
    engine::log(engine::LogLevel::Error, "screenshot",
                "cannot save " + engine::quotedPath(path) + ": " + SDL_GetError());
    return false;
  }
  if (const auto problem = savePictureFile(*shot, path)) {
    engine::log(engine::LogLevel::Error, "screenshot", *problem);
    return false;
  }
  return true;
}

void SdlRenderer::drawPicture(const engine::DrawCommand& command, const PixelTransform& pixel) {
  if (!command.picture || command.color.a == 0) {
    return;
  }
  auto& attached = *static_cast<AttachedTexture*>(attachmentFor(*command.picture));
  SDL_Texture* texture = attached.texture;
  if (!texture) {
    return;
  }
  SDL_SetTextureBlendMode(texture, blendOf(command));
  // The source in texture pixels; in a reduced set a part of a sheet may start between two,
  // which only the triangles' texture coordinates can say. The full set rounds as it always has.
  const engine::Rect& source = command.source;
  const float left = source.minX() * attached.texelsPerUnitX;
  const float top = source.minY() * attached.texelsPerUnitY;
  const float width = source.size.width * attached.texelsPerUnitX;
  const float height = source.size.height * attached.texelsPerUnitY;
  const SDL_Rect sourceRect{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                            static_cast<int>(std::lround(width)),
                            static_cast<int>(std::lround(height))};
  const auto whole = [](float texels, int rounded) {
    return std::abs(texels - static_cast<float>(rounded)) < 1e-3f;
  };
  const bool reduced = attached.texelsPerUnitX != 1 || attached.texelsPerUnitY != 1;
  const bool inWholeTexels = whole(left, sourceRect.x) && whole(top, sourceRect.y) &&
                             whole(width, sourceRect.w) && whole(height, sourceRect.h);
  const bool aligned =
      std::abs(pixel.c * command.size.height) + std::abs(pixel.b * command.size.width) <
      kAlignedTolerancePixels;
  if (reduced && !inWholeTexels) {
    drawSheared(texture, command, pixel);
  } else if (aligned) {
    drawAligned(texture, command, pixel, sourceRect);
  } else if (!drawTurned(texture, command, pixel, sourceRect)) {
    drawSheared(texture, command, pixel);
  }
}

void SdlRenderer::drawAligned(SDL_Texture* texture, const engine::DrawCommand& command,
                              const PixelTransform& pixel, const SDL_Rect& sourceRect) {
  const float x0 = pixel.tx;
  const float x1 = pixel.tx + pixel.a * command.size.width;
  const float y0 = pixel.ty;                                  // local y = 0: the bottom edge
  const float y1 = pixel.ty + pixel.d * command.size.height;  // local y = height: the top edge
  const SDL_FRect destination = snapped(x0, y0, x1, y1);
  int flip = SDL_FLIP_NONE;
  if ((x1 < x0) != command.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if ((y1 > y0) != command.flipY) flip |= SDL_FLIP_VERTICAL;  // top edge below the bottom one

  SDL_SetTextureColorMod(texture, command.color.r, command.color.g, command.color.b);
  SDL_SetTextureAlphaMod(texture, command.color.a);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_.get(), texture, &sourceRect, &destination);
  } else {
    SDL_RenderCopyExF(renderer_.get(), texture, &sourceRect, &destination, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

bool SdlRenderer::drawTurned(SDL_Texture* texture, const engine::DrawCommand& command,
                             const PixelTransform& pixel, const SDL_Rect& sourceRect) {
  // Local x and y axes in pixels; at right angles the picture is only turned (and scaled),
  // which the copy path draws too. Only shear (a turned child of a stretched parent) needs
  // triangles.
  const float width = command.size.width;
  const float height = command.size.height;
  const float xLength = std::hypot(pixel.a, pixel.b);
  const float yLength = std::hypot(pixel.c, pixel.d);
  const float skew = std::abs(pixel.a * pixel.c + pixel.b * pixel.d);
  if (xLength <= 0 || yLength <= 0 ||
      skew * width * height >= kAlignedTolerancePixels * xLength * yLength) {
    return false;
  }
  const double radians = std::atan2(pixel.b, pixel.a);
  // Turned by that angle, the picture's top points along (sin, -cos); if its y axis points
  // the other way the transform mirrors it.
  const bool mirrored = pixel.c * static_cast<float>(std::sin(radians)) -
                            pixel.d * static_cast<float>(std::cos(radians)) <
                        0;
  const float drawnWidth = xLength * width;
  const float drawnHeight = yLength * height;
  const float centreX = pixel.a * width / 2 + pixel.c * height / 2 + pixel.tx;
  const float centreY = pixel.b * width / 2 + pixel.d * height / 2 + pixel.ty;
  const SDL_FRect destination{centreX - drawnWidth / 2, centreY - drawnHeight / 2, drawnWidth,
                              drawnHeight};
  int flip = SDL_FLIP_NONE;
  if (command.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (mirrored != command.flipY) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(texture, command.color.r, command.color.g, command.color.b);
  SDL_SetTextureAlphaMod(texture, command.color.a);
  SDL_RenderCopyExF(renderer_.get(), texture, &sourceRect, &destination,
                    radians * (180.0 / 3.14159265358979323846), nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  return true;
}

void SdlRenderer::drawSheared(SDL_Texture* texture, const engine::DrawCommand& command,
                              const PixelTransform& pixel) {
  // In design units, which the texture spans whatever its pixel size.
  const engine::Size design = command.picture->size();
  if (design.width <= 0 || design.height <= 0) {
    return;
  }
  // Local y grows upwards, texture rows downwards: local y = 0 is the source's bottom row.
  const engine::Rect& source = command.source;
  float u0 = source.minX() / design.width;
  float u1 = source.maxX() / design.width;
  float v0 = source.maxY() / design.height;
  float v1 = source.minY() / design.height;
  if (command.flipX) std::swap(u0, u1);
  if (command.flipY) std::swap(v0, v1);
  SDL_SetTextureColorMod(texture, 255, 255, 255);  // the vertices carry tint and opacity
  SDL_SetTextureAlphaMod(texture, 255);
  drawQuad(texture, command, pixel, u0, v0, u1, v1);
}

void SdlRenderer::drawFill(const engine::DrawCommand& command, const PixelTransform& pixel) {
  if (command.color.a == 0) {
    return;
  }
  const float width = command.size.width;
  const float height = command.size.height;
  const bool aligned =
      std::abs(pixel.c * height) + std::abs(pixel.b * width) < kAlignedTolerancePixels;
  if (!aligned) {
    drawQuad(nullptr, command, pixel, 0, 0, 0, 0);
    return;
  }
  const float x0 = pixel.tx;
  const float x1 = pixel.tx + pixel.a * width;
  const float y0 = pixel.ty;
  const float y1 = pixel.ty + pixel.d * height;
  const SDL_FRect rect = snapped(x0, y0, x1, y1);
  SDL_SetRenderDrawBlendMode(renderer_.get(), blendOf(command));
  SDL_SetRenderDrawColor(renderer_.get(), command.color.r, command.color.g, command.color.b,
                         command.color.a);
  SDL_RenderFillRectF(renderer_.get(), &rect);
}

void SdlRenderer::drawQuad(SDL_Texture* texture, const engine::DrawCommand& command,
                           const PixelTransform& pixel, float u0, float v0, float u1, float v1) {
  const float width = command.size.width;
  const float height = command.size.height;
  const SDL_Color color{command.color.r, command.color.g, command.color.b, command.color.a};
  const auto corner = [&](float x, float y, float u, float v) {
    return SDL_Vertex{{pixel.a * x + pixel.c * y + pixel.tx, pixel.b * x + pixel.d * y + pixel.ty},
                      color,
                      {u, v}};
  };
  const SDL_Vertex vertices[4] = {corner(0, 0, u0, v0), corner(width, 0, u1, v0),
                                  corner(width, height, u1, v1), corner(0, height, u0, v1)};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer_.get(), blendOf(command));
  }
  SDL_RenderGeometry(renderer_.get(), texture, vertices, 4, kIndices, 6);
}

void SdlRenderer::pushClip(const engine::Rect& designRect, const engine::View& view) {
  const engine::Vec2 topLeft = view.designToWindow({designRect.minX(), designRect.maxY()});
  const engine::Vec2 bottomRight = view.designToWindow({designRect.maxX(), designRect.minY()});
  // Edges rounded to whole pixels the same way on both sides, so neighbouring clips tile exactly.
  const int left = static_cast<int>(std::lround(topLeft.x));
  const int top = static_cast<int>(std::lround(topLeft.y));
  const int right = static_cast<int>(std::lround(bottomRight.x));
  const int bottom = static_cast<int>(std::lround(bottomRight.y));
  SDL_Rect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
  if (!clips_.empty()) {
    rect = intersect(rect, clips_.back());
  }
  clips_.push_back(rect);
  applyClip();
}

void SdlRenderer::popClip() {
  if (clips_.size() > 1) {  // the frame's own clip stays
    clips_.pop_back();
  }
  applyClip();
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
  } else if (clips_.back().w > 0 && clips_.back().h > 0) {
    SDL_RenderSetClipRect(renderer_.get(), &clips_.back());
  }
}

}  // namespace sdl
