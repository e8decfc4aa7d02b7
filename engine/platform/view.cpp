#include "engine/platform/view.h"

#include <algorithm>

namespace engine {

View::View(std::string title, Size frameSizePixels)
    : title_(std::move(title)), frameSize_(frameSizePixels) {
  recompute();
}

void View::setFrameSize(Size pixels) {
  frameSize_ = pixels;
  recompute();
}

void View::setDesignResolution(Size designSize, ResolutionPolicy policy) {
  designSize_ = designSize;
  policy_ = policy;
  recompute();
}

void View::setKeptSize(Size kept) {
  keptSize_ = kept;
  recompute();
}

float View::noBorderScale(float byWidth, float byHeight) const {
  const float filling = std::max(byWidth, byHeight);
  if (keptSize_.width <= 0 || keptSize_.height <= 0) {
    return filling;
  }
  // Less than a pixel of the kept area cut (a 1366 x 768 screen is a hair wider than 16:9) is
  // no reason for bands a fraction of a pixel wide.
  const float cutPixels = std::max(keptSize_.width * filling - frameSize_.width,
                                   keptSize_.height * filling - frameSize_.height);
  if (cutPixels < 1) {
    return filling;
  }
  // Screens wider than the kept area fit its height, taller ones its width.
  return std::min(
      {filling, frameSize_.width / keptSize_.width, frameSize_.height / keptSize_.height});
}

void View::recompute() {
  if (designSize_.width <= 0 || designSize_.height <= 0) {
    scaleX_ = scaleY_ = 1;
    offset_ = {};
    return;
  }
  const float byWidth = frameSize_.width / designSize_.width;
  const float byHeight = frameSize_.height / designSize_.height;
  switch (policy_) {
    case ResolutionPolicy::ExactFit:
      scaleX_ = byWidth;
      scaleY_ = byHeight;
      break;
    case ResolutionPolicy::NoBorder:
      scaleX_ = scaleY_ = noBorderScale(byWidth, byHeight);
      break;
    case ResolutionPolicy::ShowAll:
      scaleX_ = scaleY_ = std::min(byWidth, byHeight);
      break;
    case ResolutionPolicy::FixedHeight:
      scaleX_ = scaleY_ = byHeight;
      break;
    case ResolutionPolicy::FixedWidth:
      scaleX_ = scaleY_ = byWidth;
      break;
  }
  // Centred: the overflow (or the bars) is shared equally by both sides.
  offset_ = {(frameSize_.width - designSize_.width * scaleX_) / 2,
             (frameSize_.height - designSize_.height * scaleY_) / 2};
}

Vec2 View::windowToDesign(Vec2 pixel) const {
  return {(pixel.x - offset_.x) / scaleX_, designSize_.height - (pixel.y - offset_.y) / scaleY_};
}

Vec2 View::designToWindow(Vec2 point) const {
  return {offset_.x + point.x * scaleX_, offset_.y + (designSize_.height - point.y) * scaleY_};
}

Rect View::screenDesignRect() const {
  const Vec2 topLeft = windowToDesign({0, 0});
  const Vec2 bottomRight = windowToDesign({frameSize_.width, frameSize_.height});
  return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

Rect View::visibleDesignRect() const {
  return intersection(screenDesignRect(), {0, 0, designSize_.width, designSize_.height});
}

}  // namespace engine
