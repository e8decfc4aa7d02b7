// A layer filled with one colour. The colour's alpha belongs to the fill alone: a fully
// transparent colour layer is invisible yet its children show (hit boxes carry the cat).
#pragma once

#include <memory>

#include "engine/scene/scene.h"

namespace engine {

class LayerColor : public Layer {
 public:
  LayerColor();
  /// A colour layer of `width` x `height` design units, anchored at its bottom-left corner.
  static std::shared_ptr<LayerColor> create(Color4 color, float width, float height);
  /// A colour layer over the whole design area.
  static std::shared_ptr<LayerColor> create(Color4 color);

  /// The fill colour, alpha included.
  void setFillColor(Color4 color) { fill_ = color; }
  Color4 getFillColor() const { return fill_; }

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  Color4 fill_{0, 0, 0, 0};
};

}  // namespace engine
