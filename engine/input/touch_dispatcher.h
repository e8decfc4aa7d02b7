// Delivers the host's touches to the listeners of the running scene in scene-graph priority:
// the last drawn node hears first. Touches are delivered while the director is paused.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"

namespace engine {

class Node;

/// A touch as the host reports it: the finger's id and where it is, in design units.
struct TouchPoint {
  int id = 0;
  Vec2 location;
};

/// The nodes of `root`'s subtree in touch priority: the last drawn first, as touches reach them.
std::vector<Node*> nodesByTouchPriority(Node& root);

class TouchDispatcher {
 public:
  /// Delivers one event of several touches (fingers that went down together, say) to the
  /// listeners of `root` and its subtree.
  void dispatch(Node* root, TouchPhase phase, const std::vector<TouchPoint>& points);

  /// Forgets every touch in progress (the scene was replaced).
  void reset();

  /// Whether a touch of `id` is down now.
  bool isActive(int id) const { return touches_.contains(id); }

  /// How many touches are down now.
  std::size_t activeTouchCount() const { return touches_.size(); }

 private:
  struct ActiveTouch {
    Touch touch;
    std::vector<std::shared_ptr<TouchListener>> claimedBy;
    bool swallowed = false;
  };

  std::map<int, ActiveTouch> touches_;
};

}  // namespace engine
