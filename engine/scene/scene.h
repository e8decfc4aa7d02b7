// Scenes and layers: a scene is the root of what is on screen; a screen of the game is a layer
// in it. Both cover the design area and are placed by their bottom-left corner.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace engine {

/// The design area's size, 2048 x 1536 unless the view says otherwise.
Size designSize();

class Scene : public Node {
 public:
  Scene();
  static std::shared_ptr<Scene> create();
};

class Layer : public Node {
 public:
  Layer();
  static std::shared_ptr<Layer> create();
  /// Runs once after construction; a subclass returns false when it cannot be built.
  virtual bool init() { return true; }
};

}  // namespace engine
