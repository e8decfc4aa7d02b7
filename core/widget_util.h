// Finding a named widget anywhere inside a loaded layout, as every screen does.
#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace pawsprint {

class WidgetUtil {
 public:
  /// The first widget named `name` below `widget`, depth-first in child order (a child's whole
  /// subtree before the child's next sibling); nullptr when none has that name.
  static engine::Widget* getChildByNameRecursion(const engine::Node* widget, std::string name);

  /// The same, as a `T` (a button, an image ...); nullptr when missing or of another kind.
  template <typename T>
  static T* getChildByNameRecursion(const engine::Node* widget, std::string name) {
    return dynamic_cast<T*>(getChildByNameRecursion(widget, std::move(name)));
  }
};

}  // namespace pawsprint
