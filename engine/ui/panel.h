// A plain container widget: an optional flat fill of its own rectangle and optional clipping of
// its children. Touch-enabled, it takes the touches that land inside it and does nothing with
// them, so it blocks whatever lies under it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/ui/widget.h"

namespace engine {

class Panel : public Widget {
 public:
  Panel();
  /// A panel of `size` design units without fill, clipping or touch.
  static std::shared_ptr<Panel> create(Size size = {});

  /// Fills the panel's rectangle with `color`; `opacity` (0-255) is that of the fill only and
  /// never hides the children.
  void setBackgroundColor(Color3 color, std::uint8_t opacity = 255);
  /// Drops the fill.
  void removeBackgroundColor() { background_.reset(); }
  /// The fill, alpha included, or nothing.
  std::optional<Color4> getBackgroundColor() const { return background_; }

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  std::optional<Color4> background_;
};

}  // namespace engine
