// Touch listeners, attached to nodes (Node::addTouchListener). They hear touches while their
// node is in the running scene, topmost node first; single-touch listeners before multi-touch
// ones. A single-touch listener claims a touch by returning true from its began handler and then
// hears that touch's moves and end; with `swallowTouches` a claimed touch goes no further.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

class Node;

class TouchListener {
 public:
  static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

  /// Returns whether the listener claims the touch.
  std::function<bool(const Touch&)> onTouchBegan;
  std::function<void(const Touch&)> onTouchMoved;
  std::function<void(const Touch&)> onTouchEnded;
  std::function<void(const Touch&)> onTouchCancelled;

  /// Keeps claimed touches from every listener below this one.
  bool swallowTouches = false;
  /// A disabled listener hears nothing.
  bool enabled = true;

  /// The node the listener is attached to, or nullptr once it was removed.
  Node* node() const { return node_; }

 private:
  friend class Node;
  Node* node_ = nullptr;
};

class MultiTouchListener {
 public:
  static std::shared_ptr<MultiTouchListener> create() {
    return std::make_shared<MultiTouchListener>();
  }

  using Handler = std::function<void(const std::vector<Touch>&)>;
  Handler onTouchesBegan;
  Handler onTouchesMoved;
  Handler onTouchesEnded;
  /// Delivered separately so the game can route cancelled touches as it likes.
  Handler onTouchesCancelled;

  bool enabled = true;

  Node* node() const { return node_; }

 private:
  friend class Node;
  Node* node_ = nullptr;
};

}  // namespace engine
