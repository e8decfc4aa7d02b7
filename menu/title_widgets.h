// The title's dealings with its layouts' widgets by name: wiring buttons to the screen's handlers
// and showing or hiding texts, as every panel and popup of the title does.
#pragma once

#include <string>
#include <string_view>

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

/// Shows or hides the widget `name` below `layout`, if it has one.
inline void setVisibleByName(const engine::Node& layout, std::string_view name, bool visible) {
  if (engine::Widget* widget = WidgetUtil::getChildByNameRecursion(&layout, std::string(name))) {
    widget->setVisible(visible);
  }
}

/// Whether the widget `name` below `layout` exists and is visible.
inline bool isVisibleByName(const engine::Node& layout, std::string_view name) {
  const engine::Widget* widget = WidgetUtil::getChildByNameRecursion(&layout, std::string(name));
  return widget && widget->isVisible();
}

}  // namespace pawsprint
