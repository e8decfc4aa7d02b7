// Finding a button as a finger would: the widget of a name that is on show and enabled now, the
// topmost where several are, and every widget a finger could press now. For the autopilot's
// planners, recorders, the monkey soak and the page's tests, which press buttons where they are.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/widget.h"

namespace engine {

/// Whether `node` and every parent of it are visible, and no widget among them is disabled.
inline bool shownAndEnabled(const engine::Node& node) {
  for (const engine::Node* at = &node; at; at = at->getParent()) {
    if (!at->isVisible()) return false;
    if (const auto* widget = dynamic_cast<const engine::Widget*>(at)) {
      if (!widget->isEnabled()) return false;
    }
  }
  return true;
}

/// The last widget named `name` below `root` in drawing order that a finger could press now: the
/// topmost. nullptr when there is none.
inline const engine::Widget* pressable(const engine::Node& root, std::string_view name) {
  const engine::Widget* found = nullptr;
  for (const auto& child : root.getChildren()) {
    const auto* widget = dynamic_cast<const engine::Widget*>(child.get());
    if (widget && widget->getName() == name && shownAndEnabled(*widget)) found = widget;
    if (const engine::Widget* below = pressable(*child, name)) found = below;
  }
  return found;
}

/// Widgets below `root` a finger could press now at their centre: shown, enabled, touch-enabled,
/// hit at the centre, with the centre on the design screen and no widget drawn later taking the
/// touch there. In drawing order.
std::vector<Widget*> pressableWidgets(Node& root);

}  // namespace engine
