// Connecting a layout's buttons to a screen's handlers by name, as every panel of the title does.
#pragma once

#include <string>

#include "core/widget_util.h"
#include "engine/ui/widget.h"

namespace pawsprint {

/// Finds `name` below `layout`, gives it `tag` (unless kInvalidTag) and makes its touch events
/// call `handler` of `screen`, which outlives the layouts it owns. Returns the button or nullptr.
template <typename Screen>
engine::Widget* wireButton(const engine::Node& layout, std::string name, Screen* screen,
                           void (Screen::*handler)(engine::Widget*, engine::TouchEventType),
                           int tag = engine::Node::kInvalidTag) {
  engine::Widget* button = WidgetUtil::getChildByNameRecursion(&layout, std::move(name));
  if (!button) {
    return nullptr;
  }
  if (tag != engine::Node::kInvalidTag) {
    button->setTag(tag);
  }
  button->addTouchEventListener(
      [screen, handler](engine::Widget* sender, engine::TouchEventType type) {
        (screen->*handler)(sender, type);
      });
  return button;
}

}  // namespace pawsprint
