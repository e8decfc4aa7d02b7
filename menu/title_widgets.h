// The title's dealings with its layouts' widgets by name: showing or hiding texts and pictures, as
// every panel and popup of the title does.
#pragma once

#include <string>
#include <string_view>

#include "core/widget_util.h"
#include "engine/ui/widget.h"

namespace pawsprint {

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
