// Finding widgets of a loaded layout by name: a depth-first, pre-order walk in child order (the
// order of creation, which for a layout is the order of its file), so a child's whole subtree is
// searched before the child's next sibling and the first match wins. Children that are not
// widgets are skipped with their subtrees. A miss is reported to Diagnostics.
#pragma once

#include <string_view>

#include "engine/ui/widget.h"

namespace engine {

/// The first widget named `name` below `root` (not `root` itself), or nullptr and a diagnostic.
Widget* findWidgetByName(const Node& root, std::string_view name);

/// The same, as a `T`; a widget of that name but of another kind is reported and gives nullptr.
template <typename T>
T* findWidgetByName(const Node& root, std::string_view name);

/// The same search without a diagnostic, for the rare lookup that may miss on purpose.
Widget* searchWidgetByName(const Node& root, std::string_view name);

/// Reports a lookup that found a widget of the wrong kind (used by the template).
void reportWidgetOfWrongKind(std::string_view name);

template <typename T>
T* findWidgetByName(const Node& root, std::string_view name) {
  Widget* found = findWidgetByName(root, name);
  T* wanted = dynamic_cast<T*>(found);
  if (found && !wanted) {
    reportWidgetOfWrongKind(name);
  }
  return wanted;
}

}  // namespace engine
