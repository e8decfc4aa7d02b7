// The rendering view: the window's size in pixels and how the design area is fitted into it.
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace engine {

/// How the design area is fitted to the screen, numbered as the game names them.
enum class ResolutionPolicy {
  ExactFit = 0,     // stretched to fill, proportions lost
  NoBorder = 1,     // one scale, the larger: fills the screen, the overflow is cut off
  ShowAll = 2,      // one scale, the smaller: all of it shows, with bars
  FixedHeight = 3,  // the height fits; the width follows
  FixedWidth = 4,   // the width fits; the height follows
};

class View {
 public:
  explicit View(std::string title, Size frameSizePixels = kDesignSize);

  const std::string& title() const { return title_; }

  /// The window's drawable size in pixels.
  void setFrameSize(Size pixels);
  Size frameSize() const { return frameSize_; }

  void setDesignResolution(Size designSize, ResolutionPolicy policy);
  Size designSize() const { return designSize_; }
  ResolutionPolicy policy() const { return policy_; }

  /// The centred part of the design area the no-border fit keeps whole on every screen shape
  /// (none by default). Where filling the screen would cut a pixel or more of it, the fit takes
  /// the scale at which it just fits instead, and the screen shows beyond the design area there.
  void setKeptSize(Size kept);
  Size keptSize() const { return keptSize_; }

  /// Pixels per design unit, horizontally and vertically.
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }

  /// A window pixel (origin top-left, y down) as a design point (origin bottom-left, y up).
  Vec2 windowToDesign(Vec2 pixel) const;
  /// A design point as a window pixel.
  Vec2 designToWindow(Vec2 point) const;
  /// The part of the design area that shows on the screen, in design units.
  Rect visibleDesignRect() const;
  /// The whole screen in design units: wider or taller than the design area where the screen
  /// shows beyond it.
  Rect screenDesignRect() const;

 private:
  void recompute();
  float noBorderScale(float byWidth, float byHeight) const;

  std::string title_;
  Size frameSize_;
  Size designSize_ = kDesignSize;
  ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
  Size keptSize_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  Vec2 offset_;  // where design (0, top) lands in window pixels
};

}  // namespace engine
