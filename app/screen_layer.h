// The layer every screen is: an engine layer with the two factories the screen registry and the
// screens' hand-overs call.
#pragma once

#include <memory>

#include "app/screen_transitions.h"
#include "engine/scene/scene.h"

namespace pawsprint {

template <typename Screen>
class ScreenLayer : public engine::Layer {
 public:
  /// A new scene holding a new, initialised screen as its only child.
  static std::shared_ptr<engine::Scene> createScene() { return createScreenScene<Screen>(); }
  /// The layer factory: a new, initialised screen, or nullptr.
  static std::shared_ptr<Screen> create() { return createScreenLayer<Screen>(); }
};

}  // namespace pawsprint
