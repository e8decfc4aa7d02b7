/*
 * Makes one-colour rectangles that add a single fill command when visited, sized by the node's
 * content size.
 */
#include "engine/scene/layer_color.h"

#include "engine/render/draw_list.h"

namespace engine {

LayerColor::LayerColor() = default;

std::shared_ptr<LayerColor> LayerColor::create(Color4 color, float width, float height) {
  auto layer = std::make_shared<LayerColor>();
  layer->fill_ = color;
  layer->setContentSize({width, height});
  layer->init();
  return layer;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4 color) {
  const Size size = designSize();
  return create(color, size.width, size.height);
}

void LayerColor::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  const float alpha = opacity * static_cast<float>(fill_.a);
  // Such an alpha would round to 0, so nothing is queued; visitChildren still visits the children.
  if (alpha < 0.5f) {
    return;
  }
  DrawCommand command;
  command.kind = DrawCommand::Kind::Fill;
  command.size = getContentSize();
  command.transform = toWorld;
  // Rounds to nearest: fill alpha 255 at opacity 0.5 gives 127.5, stored as 128.
  command.color = {fill_.r, fill_.g, fill_.b, static_cast<unsigned char>(alpha + 0.5f)};
  list.add(command);
}

}  // namespace engine
