/*
 * Creates plain panels and draws their optional fill as one command over the content rectangle.
 */
#include "engine/ui/panel.h"

#include "engine/render/draw_list.h"

namespace engine {

Panel::Panel() = default;

std::shared_ptr<Panel> Panel::create(Size size) {
  auto panel = std::make_shared<Panel>();
  panel->setContentSize(size);
  return panel;
}

void Panel::setBackgroundColor(Color3 color, std::uint8_t opacity) {
  background_ = Color4{color.r, color.g, color.b, opacity};
}

void Panel::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  if (!background_) {
    return;
  }
  // The widget's opacity runs from 0 to 1 and the fill's from 0 to 255, so 0.5 and 200 give 100.
  const float alpha = opacity * static_cast<float>(background_->a);
  const Size size = getContentSize();
  // Below 0.5 the alpha would round to 0, so no command is added.
  if (alpha < 0.5f || size.width <= 0 || size.height <= 0) {
    return;
  }
  DrawCommand command;
  command.kind = DrawCommand::Kind::Fill;
  command.size = size;
  command.transform = toWorld;
  command.color = {background_->r, background_->g, background_->b,
                   static_cast<unsigned char>(alpha + 0.5f)};
  list.add(command);
}

}  // namespace engine
