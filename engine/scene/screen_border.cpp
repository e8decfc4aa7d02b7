#include "engine/scene/screen_border.h"

#include <algorithm>

#include "engine/platform/view.h"
#include "engine/render/draw_list.h"

namespace engine {

void ScreenBorder::draw(DrawList& list, const View& view) const {
  if (!picture_) {
    return;
  }
  const Size size = picture_->size();
  if (size.width <= 0 || size.height <= 0) {
    return;
  }
  const Rect screen = view.screenDesignRect();
  const float designWidth = view.designSize().width;
  const float centreY = screen.midY();
  DrawCommand command;
  command.kind = DrawCommand::Kind::Picture;
  command.picture = picture_.get();
  command.source = Rect{0, 0, size.width, size.height};
  command.size = size;
  command.color = {255, 255, 255, 255};

  // Thick enough for the strip and long enough for the screen's height.
  const auto scaleFor = [&](float strip) {
    return std::max({1.0f, strip / size.height, screen.size.height / size.width});
  };
  // The picture's x runs along the edge, its y away from the design area: turned a quarter
  // anticlockwise on the left, clockwise on the right, never mirrored.
  const float left = -screen.minX();
  if (left > 0) {
    const float scale = scaleFor(left);
    command.transform = {0, scale, -scale, 0, 0, centreY - scale * size.width / 2};
    list.add(command);
  }
  const float right = screen.maxX() - designWidth;
  if (right > 0) {
    const float scale = scaleFor(right);
    command.transform = {0, -scale, scale, 0, designWidth, centreY + scale * size.width / 2};
    list.add(command);
  }
}

}  // namespace engine
