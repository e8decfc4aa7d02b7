#include "engine/ui/widget_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/diagnostics.h"

namespace engine {
namespace {

// Node keeps its children in drawing order (z-order first); the search wants them in the order
// they were made, which differs only where a layout gave siblings different z-orders.
std::vector<Widget*> widgetChildrenInCreationOrder(const Node& parent) {
  std::vector<Widget*> widgets;
  widgets.reserve(parent.getChildrenCount());
  for (const auto& child : parent.getChildren()) {
    if (auto* widget = dynamic_cast<Widget*>(child.get())) {
      widgets.push_back(widget);
    }
  }
  std::stable_sort(widgets.begin(), widgets.end(), [](const Widget* a, const Widget* b) {
    return a->creationOrder() < b->creationOrder();
  });
  return widgets;
}

}  // namespace

Widget* searchWidgetByName(const Node& root, std::string_view name) {
  for (Widget* child : widgetChildrenInCreationOrder(root)) {
    if (child->getName() == name) {
      return child;
    }
    if (Widget* found = searchWidgetByName(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

Widget* findWidgetByName(const Node& root, std::string_view name) {
  Widget* found = searchWidgetByName(root, name);
  if (!found) {
    Diagnostics::instance().reportMissingWidget(name);
  }
  return found;
}

void reportWidgetOfWrongKind(std::string_view name) {
  Diagnostics::instance().reportMissingWidget(std::string(name) + " (a widget of another kind)");
}

}  // namespace engine
