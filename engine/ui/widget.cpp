#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/input/touch_listener.h"
#include "engine/render/draw_list.h"

namespace engine {
namespace {

std::uint64_t nextCreationOrder() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// A node squashed to a line (a popup panel unfolding from scale 0) covers no point at all; the
// inverse of its transform would map every point onto one spot.
bool containsWorldPoint(const Node& node, const Transform& toWorld, Vec2 worldPoint) {
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) {
    return false;
  }
  const Vec2 local = toWorld.inverse().apply(worldPoint);
  const Size size = node.getContentSize();
  return Rect{0, 0, size.width, size.height}.containsPoint(local);
}

Rect worldRect(const Node& node, const Transform& toWorld) {
  const Size size = node.getContentSize();
  return toWorld.apply(Rect{0, 0, size.width, size.height});
}

}  // namespace

Widget::Widget() : creationOrder_(nextCreationOrder()) {}

Widget::~Widget() = default;

std::shared_ptr<Widget> Widget::create() {
  return std::make_shared<Widget>();
}

void Widget::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (enabled && !listener_) {
    // The listener lives as long as the widget; the dispatcher stops calling it once the node
    // leaves the scene or is destroyed (Node detaches its listeners).
    listener_ = TouchListener::create();
    listener_->swallowTouches = true;
    listener_->onTouchBegan = [this](const Touch& touch) { return handleBegan(touch); };
    listener_->onTouchMoved = [this](const Touch& touch) { handleMoved(touch); };
    listener_->onTouchEnded = [this](const Touch& touch) { handleEnded(touch); };
    listener_->onTouchCancelled = [this](const Touch& touch) { handleCancelled(touch); };
    addTouchListener(listener_);
  }
  if (listener_) {
    listener_->enabled = enabled;
  }
}

bool Widget::hitTest(Vec2 worldPoint) const {
  if (!containsWorldPoint(*this, getNodeToWorldTransform(), worldPoint)) {
    return false;
  }
  for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
    const auto* widget = dynamic_cast<const Widget*>(ancestor);
    if (widget && widget->clipping_ &&
        !containsWorldPoint(*widget, widget->getNodeToWorldTransform(), worldPoint)) {
      return false;
    }
  }
  return true;
}

bool Widget::canTakeTouchAt(Vec2 worldPoint) const {
  if (!enabled_ || !touchEnabled_) {
    return false;
  }
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) {
      return false;
    }
  }
  return hitTest(worldPoint);
}

void Widget::onEnter() {
  // Removal with cleanup detaches every listener; a widget added again listens again.
  if (listener_ && !listener_->node()) {
    addTouchListener(listener_);
  }
  Node::onEnter();
}

void Widget::onExit() {
  tracking_ = false;
  highlighted_ = false;
  Node::onExit();
}

void Widget::visitChildren(DrawList& list, const Transform& toWorld, float opacity) {
  if (!clipping_) {
    Node::visitChildren(list, toWorld, opacity);
    return;
  }
  // The clip is handed on already narrowed by every clipping ancestor, so a renderer can simply
  // set it and restore the previous one at PopClip. World transforms of the ancestors were cached
  // by this same visit.
  Rect clip = worldRect(*this, toWorld);
  for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
    if (const auto* widget = dynamic_cast<const Widget*>(ancestor); widget && widget->clipping_) {
      clip = intersection(clip, worldRect(*widget, widget->cachedWorldTransform()));
    }
  }
  if (clip.size.width <= 0 || clip.size.height <= 0) {
    draw(list, toWorld, opacity);  // nothing of the children could show
    return;
  }
  DrawCommand push;
  push.kind = DrawCommand::Kind::PushClip;
  push.clip = clip;
  list.add(push);
  Node::visitChildren(list, toWorld, opacity);
  DrawCommand pop;
  pop.kind = DrawCommand::Kind::PopClip;
  list.add(pop);
}

bool Widget::handleBegan(const Touch& touch) {
  if (!canTakeTouchAt(touch.location)) {
    return false;
  }
  if (tracking_) {
    return true;  // a second finger on a held widget is swallowed and ignored
  }
  const auto keepAlive = weak_from_this().lock();  // the callback may remove this widget
  tracking_ = true;
  trackedTouch_ = touch.id;
  highlighted_ = true;
  fire(TouchEventType::Began);
  if (tracking_) {
    onPressed(touch);
  }
  return true;
}

void Widget::handleMoved(const Touch& touch) {
  if (!tracking_ || touch.id != trackedTouch_) {
    return;
  }
  const auto keepAlive = weak_from_this().lock();
  if (!followsTouchOutside() && !canTakeTouchAt(touch.location)) {
    finishTouch(TouchEventType::Cancelled);
    return;
  }
  fire(TouchEventType::Moved);
  if (tracking_) {
    onDragged(touch);
  }
}

void Widget::handleEnded(const Touch& touch) {
  if (!tracking_ || touch.id != trackedTouch_) {
    return;
  }
  const auto keepAlive = weak_from_this().lock();
  const bool inside =
      canTakeTouchAt(touch.location) || (followsTouchOutside() && enabled_ && touchEnabled_);
  finishTouch(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
  if (inside) {
    onReleased(touch);
  }
}

void Widget::handleCancelled(const Touch& touch) {
  if (tracking_ && touch.id == trackedTouch_) {
    const auto keepAlive = weak_from_this().lock();
    finishTouch(TouchEventType::Cancelled);
  }
}

void Widget::finishTouch(TouchEventType type) {
  tracking_ = false;
  highlighted_ = false;
  fire(type);
}

void Widget::fire(TouchEventType type) {
  if (callback_) {
    const TouchEventCallback callback = callback_;  // it may replace itself
    callback(this, type);
  }
}

}  // namespace engine
