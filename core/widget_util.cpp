/*
 * Guards the engine's by-name widget search: a null root gives nullptr instead of being
 * dereferenced.
 */
#include "core/widget_util.h"

#include "engine/ui/widget_search.h"

namespace pawsprint {

engine::Widget* WidgetUtil::getChildByNameRecursion(const engine::Node* widget, std::string name) {
  return widget ? engine::findWidgetByName(*widget, name) : nullptr;
}

}  // namespace pawsprint
