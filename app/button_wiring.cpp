/*
 * Looks a widget up by name below a layout node and attaches a touch handler to it; onPress goes
 * through wireWidget with a callback that lets only the end of a touch through.
 */
#include "app/button_wiring.h"

#include <string>

#include "core/widget_util.h"

namespace pawsprint {

engine::Widget* wireWidget(const engine::Node& layout, std::string_view name,
                           engine::Widget::TouchEventCallback handler, int tag) {
  engine::Widget* widget = WidgetUtil::getChildByNameRecursion(&layout, std::string(name));
  // The handler is dropped here, so a layout without this widget simply goes without it.
  if (!widget) {
    return nullptr;
  }
  if (tag != engine::Node::kInvalidTag) {
    widget->setTag(tag);
  }
  widget->addTouchEventListener(std::move(handler));
  return widget;
}

void onPress(const engine::Node& layout, std::string_view name, std::function<void()> handler) {
  wireWidget(layout, name,
             [handler = std::move(handler)](engine::Widget*, engine::TouchEventType type) {
               if (engine::touchEnded(type)) {
                 handler();
               }
             });
}

}  // namespace pawsprint
