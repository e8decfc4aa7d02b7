#include "engine/ui/pressable.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

bool onScreen(Vec2 point) {
  return point.x >= 0 && point.y >= 0 && point.x <= kDesignSize.width &&
         point.y <= kDesignSize.height;
}

// Every touch-enabled widget below `node`, in drawing order (the dispatcher asks the last first).
void collectInDrawingOrder(Node& node, std::vector<Widget*>& found) {
  const auto& children = node.getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
    collectInDrawingOrder(*children[i], found);
  }
  if (auto* widget = dynamic_cast<Widget*>(&node)) {
    if (widget->isTouchEnabled()) found.push_back(widget);
  }
  for (; i < children.size(); ++i) {
    collectInDrawingOrder(*children[i], found);
  }
}

}  // namespace

std::vector<Widget*> pressableWidgets(Node& root) {
  std::vector<Widget*> all;
  collectInDrawingOrder(root, all);
  std::vector<Widget*> found;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Rect box = all[i]->getWorldBoundingBox();
    const Vec2 centre{box.midX(), box.midY()};
    if (!onScreen(centre) || !all[i]->canTakeTouchAt(centre)) {
      continue;
    }
    // A widget drawn later that takes the touch there would get it first.
    const bool covered =
        std::any_of(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.end(),
                    [centre](const Widget* above) { return above->canTakeTouchAt(centre); });
    if (!covered) found.push_back(all[i]);
  }
  return found;
}

}  // namespace engine
