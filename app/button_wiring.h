// Connecting a layout's widgets to their handlers by name: the one way every screen, panel and
// popup of the game wires its buttons, sliders' touch events and checkboxes.
#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/ui/widget.h"

namespace pawsprint {

/// Finds `name` below `layout` (depth first, as WidgetUtil does), gives it `tag` unless that is
/// kInvalidTag and sends its touch events to `handler`. Returns the widget, or nullptr when the
/// layout has none of that name (the lookup counts the miss).
engine::Widget* wireWidget(const engine::Node& layout, std::string_view name,
                           engine::Widget::TouchEventCallback handler,
                           int tag = engine::Node::kInvalidTag);

/// Runs `handler` when a touch ends on the button `name` below `layout`.
void onPress(const engine::Node& layout, std::string_view name, std::function<void()> handler);

}  // namespace pawsprint
