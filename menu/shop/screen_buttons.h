// Connecting a layout's buttons, sliders and checkboxes to a screen's handlers by name, as the
// shop and the options screen do for every widget they wire.
#pragma once

#include <string>

#include "core/widget_util.h"
#include "engine/ui/widget.h"

namespace pawsprint::screen_buttons {

/// Finds `name` below `layout`, gives it `tag` (unless kInvalidTag) and makes its touch events
/// call `handler` of `screen`, which outlives the layouts it owns. Returns the widget or nullptr.
template <typename Screen>
engine::Widget* wire(const engine::Node& layout, std::string name, Screen* screen,
                     void (Screen::*handler)(engine::Widget*, engine::TouchEventType),
                     int tag = engine::Node::kInvalidTag) {
  engine::Widget* widget = WidgetUtil::getChildByNameRecursion(&layout, std::move(name));
  if (!widget) {
    return nullptr;
  }
  if (tag != engine::Node::kInvalidTag) {
    widget->setTag(tag);
  }
  widget->addTouchEventListener(
      [screen, handler](engine::Widget* sender, engine::TouchEventType type) {
        (screen->*handler)(sender, type);
      });
  return widget;
}

}  // namespace pawsprint::screen_buttons
