/*
 * Decodes picture files into tightly packed ARGB pixels and draws the engine's draw list in
 * software onto a surface owned by someone else. The renderer is given decodePicture as its way to
 * get pictures. When the surface's format suits the renderer, draw writes into it directly;
 * otherwise it draws into staging_ and blits the result across. Without a surface, drawing does
 * nothing and the output size is 0 by 0.
 */
#include "sdl/surface_canvas.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "sdl/picture_file.h"

namespace sdl {
namespace {

// Pixels the renderer can draw straight into: 0xAARRGGBB words (alpha or unused top byte).
bool drawsDirectly(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_ARGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

std::optional<engine::DecodedPicture> decodePicture(const std::string& assetPath) {
  const std::string path = engine::resolveAssetPath(assetPath);
  const SurfaceHandle loaded = loadPictureFile(path);
  // A file that failed to load passes on as null, so the one check below reports both a failed
  // load and a failed conversion.
  const SurfaceHandle surface{
      loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr};
  if (!surface) {
    engine::log(engine::LogLevel::Warning, "render",
                "cannot decode " + path + ": " + SDL_GetError());
    return std::nullopt;
  }
  engine::DecodedPicture decoded;
  decoded.width = surface->w;
  decoded.height = surface->h;
  decoded.pixels.resize(static_cast<std::size_t>(surface->w) *
                        static_cast<std::size_t>(surface->h));
  const auto rowBytes = static_cast<std::size_t>(surface->w) * sizeof(std::uint32_t);
  // Copied row by row because a surface's pitch may exceed its pixels: a row 3 pixels wide holds
  // 12 bytes, and with a pitch of 16 the 4 bytes of padding must not reach decoded.pixels, which
  // has no gaps.
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(
        decoded.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w),
        static_cast<const unsigned char*>(surface->pixels) +
            static_cast<std::ptrdiff_t>(y) * surface->pitch,
        rowBytes);
  }
  return decoded;
}

SurfaceCanvas::SurfaceCanvas(SDL_Surface* surface, int bands)
    : surface_(surface), renderer_(decodePicture, bands) {}

void SurfaceCanvas::setSurface(SDL_Surface* surface) {
  surface_ = surface;
  staging_.reset();
}

void SurfaceCanvas::draw(const engine::DrawList& list, const engine::View& view) {
  if (!surface_) {
    return;
  }
  SDL_Surface* drawn = surface_;
  if (!drawsDirectly(*surface_)) {
    // The staging surface is kept from frame to frame and made again only when the size differs.
    if (!staging_ || staging_->w != surface_->w || staging_->h != surface_->h) {
      staging_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
      if (!staging_) {
        engine::log(engine::LogLevel::Error, "render",
                    std::string("cannot draw in software: ") + SDL_GetError());
        return;
      }
    }
    drawn = staging_.get();
  }
  if (SDL_MUSTLOCK(drawn) && SDL_LockSurface(drawn) != 0) {
    return;
  }
  renderer_.draw(list, view,
                 {static_cast<std::uint32_t*>(drawn->pixels), drawn->w, drawn->h, drawn->pitch});
  if (SDL_MUSTLOCK(drawn)) {
    SDL_UnlockSurface(drawn);
  }
  // Copied only after the unlock, since SDL does not blit a locked surface; the blit also converts
  // to the target's pixel format.
  if (drawn != surface_) {
    SDL_BlitSurface(drawn, nullptr, surface_, nullptr);
  }
}

void SurfaceCanvas::drawScene(const engine::View& view) {
  scratch_.clear();
  engine::Director::instance().drawScene(scratch_);
  draw(scratch_, view);
}

bool SurfaceCanvas::saveScreenshot(const std::string& path) const {
  // An empty optional means success, so a missing surface is given a text of its own and takes the
  // same path to the log.
  const auto problem = surface_ ? savePictureFile(*surface_, path)
                                : std::optional<std::string>("no picture to save");
  if (problem) {
    engine::log(engine::LogLevel::Error, "screenshot", *problem);
  }
  return !problem;
}

SDL_Point SurfaceCanvas::outputSize() const {
  return surface_ ? SDL_Point{surface_->w, surface_->h} : SDL_Point{0, 0};
}

}  // namespace sdl
