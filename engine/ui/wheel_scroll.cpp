#include "engine/ui/wheel_scroll.h"

#include "engine/input/touch_dispatcher.h"
#include "engine/ui/scroll_view.h"

namespace engine {

bool scrollWheelAt(Node& root, Vec2 point, float notches) {
  for (Node* node : nodesByTouchPriority(root)) {
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget || !widget->canTakeTouchAt(point)) {
      continue;
    }
    // The first widget a finger would reach decides: a view or something inside one scrolls,
    // anything else (a popup on top) keeps the wheel from what lies under it.
    for (Node* at = widget; at; at = at->getParent()) {
      if (auto* view = dynamic_cast<ScrollView*>(at)) {
        const float distance = notches * kWheelNotchDistance;
        // Turned away from the player: the content moves down (or right) to show what comes
        // first.
        view->scrollBy(view->getDirection() == ScrollDirection::Horizontal ? Vec2{distance, 0}
                                                                           : Vec2{0, -distance});
        return true;
      }
    }
    return false;
  }
  return false;
}

}  // namespace engine
