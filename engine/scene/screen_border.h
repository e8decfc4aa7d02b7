// The bands at the sides of a screen wider than the design area: a fit that keeps a part of the
// design area whole (View::setKeptSize) shows the screen beyond the design area's left and right
// edges there, where no screen draws. They are drawn over everything with the picture of the
// screens' own frame bands, turned so that its lower edge, which borders the content, lies along
// the design area's edge.
#pragma once

#include <memory>

#include "engine/render/picture.h"

namespace engine {

class DrawList;
class View;

class ScreenBorder {
 public:
  /// The band picture, drawn upright as a top band (nullptr: no bands).
  void setPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }
  const Picture* picture() const { return picture_.get(); }

  /// Adds the bands that `view`'s screen shows to `list`: none while the design area spans the
  /// screen's width. A band is the picture's own thickness, cut off at the screen's edge, or
  /// scaled up to fill a wider strip.
  void draw(DrawList& list, const View& view) const;

 private:
  std::shared_ptr<const Picture> picture_;
};

}  // namespace engine
