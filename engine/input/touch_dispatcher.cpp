/*
 * Turns each touch event into calls on the scene's listeners and remembers between events which of
 * them claimed each finger. Listeners are gathered afresh from the node tree for every event, last
 * drawn first. When a touch begins, single-touch listeners are asked in turn; its later phases go
 * straight to those that claimed it. Touches that were not swallowed are then handed together to
 * the multi-touch listeners.
 */
#include "engine/input/touch_dispatcher.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {
namespace {

struct Listeners {
  std::vector<std::shared_ptr<TouchListener>> single;
  std::vector<std::shared_ptr<MultiTouchListener>> multi;
};

// Walks in drawing order; the caller reverses it so the last drawn comes first.
void collectInDrawingOrder(Node& node, std::vector<Node*>& order) {
  const auto& children = node.getChildren();
  std::size_t i = 0;
  // Children below 0 are drawn before their parent, the others after it: orders -1, 0, 2 give
  // child, node, child, child. The loop stops at the first child not below 0, so the children must
  // already be sorted.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
    collectInDrawingOrder(*children[i], order);
  }
  order.push_back(&node);
  for (; i < children.size(); ++i) {
    collectInDrawingOrder(*children[i], order);
  }
}

// The lists share ownership, so a listener that a handler detaches stays alive until the event is
// over.
Listeners listenersByPriority(Node* root) {
  Listeners listeners;
  if (!root) {
    return listeners;
  }
  for (Node* node : nodesByTouchPriority(*root)) {
    const auto& single = node->touchListeners();
    listeners.single.insert(listeners.single.end(), single.begin(), single.end());
    const auto& multi = node->multiTouchListeners();
    listeners.multi.insert(listeners.multi.end(), multi.begin(), multi.end());
  }
  return listeners;
}

// Asked just before each handler, because an earlier handler in the same event may have disabled
// or detached this listener or stopped its node.
template <typename Listener>
bool canHear(const Listener& listener) {
  return listener.enabled && listener.node() && listener.node()->isRunning();
}

}  // namespace

std::vector<Node*> nodesByTouchPriority(Node& root) {
  std::vector<Node*> order;
  collectInDrawingOrder(root, order);
  std::reverse(order.begin(), order.end());
  return order;
}

void TouchDispatcher::dispatch(Node* root, TouchPhase phase,
                               const std::vector<TouchPoint>& points) {
  Listeners listeners = listenersByPriority(root);
  std::vector<Touch> forMulti;

  for (const TouchPoint& point : points) {
    if (phase == TouchPhase::Began) {
      ActiveTouch& active = touches_[point.id];
      // An id that begins again without having ended starts with no old claims.
      active = ActiveTouch{};
      active.touch = Touch{point.id, point.location, point.location, point.location};
      for (const auto& listener : listeners.single) {
        if (!canHear(*listener) || !listener->onTouchBegan) {
          continue;
        }
        if (listener->onTouchBegan(active.touch)) {
          active.claimedBy.push_back(listener);
          // Without swallowing, the search goes on, so several listeners can claim the same
          // finger.
          if (listener->swallowTouches) {
            active.swallowed = true;
            break;
          }
        }
      }
      if (!active.swallowed) {
        forMulti.push_back(active.touch);
      }
      continue;
    }

    const auto found = touches_.find(point.id);
    if (found == touches_.end()) {
      continue;  // a move or end of a touch that began before the scene changed
    }
    ActiveTouch& active = found->second;
    active.touch.previousLocation = active.touch.location;
    active.touch.location = point.location;
    // Copied before any handler runs, because a handler may call reset() and destroy the entry. An
    // ended or cancelled touch is erased first, so isActive() is already false inside its
    // handlers.
    const Touch touch = active.touch;
    const auto claimedBy = active.claimedBy;
    const bool swallowed = active.swallowed;
    if (phase != TouchPhase::Moved) {
      touches_.erase(found);
    }
    for (const auto& listener : claimedBy) {
      if (!canHear(*listener)) {
        continue;
      }
      const auto& handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                            : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                         : listener->onTouchCancelled;
      if (handler) {
        handler(touch);
      }
    }
    if (!swallowed) {
      // Swallowing lasts for the whole touch: its moves and end are withheld from multi-touch
      // listeners too.
      forMulti.push_back(touch);
    }
  }

  if (forMulti.empty()) {
    return;
  }
  for (const auto& listener : listeners.multi) {
    if (!canHear(*listener)) {
      continue;
    }
    const auto& handler = phase == TouchPhase::Began   ? listener->onTouchesBegan
                          : phase == TouchPhase::Moved ? listener->onTouchesMoved
                          : phase == TouchPhase::Ended ? listener->onTouchesEnded
                                                       : listener->onTouchesCancelled;
    if (handler) {
      handler(forMulti);
    }
  }
}

void TouchDispatcher::reset() {
  touches_.clear();
}

}  // namespace engine
