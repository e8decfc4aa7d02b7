// The base of every UI widget: a node with a name search identity, enabled and touch-enabled
// flags, a touch-event callback and a hit test. A touch-enabled widget hears touches through a
// single-touch listener on itself that claims (and swallows) only the touches it takes, so
// scene-graph priority decides between overlapping widgets and a touch-enabled panel on top blocks
// whatever lies under it.
//
// A widget takes a touch only when it and all its ancestors are visible, it is enabled and
// touch-enabled, and the point lies inside it and inside every clipping ancestor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/input/touch.h"
#include "engine/scene/node.h"

namespace engine {

class TouchListener;

/// The phases a widget's touch-event callback hears.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

/// Whether a button's touch event is the finger lifting on it, the one buttons act on.
constexpr bool touchEnded(TouchEventType type) {
  return type == TouchEventType::Ended;
}

class Widget : public Node {
 public:
  /// Called with the widget itself and the phase; buttons of the game act on Ended only.
  using TouchEventCallback = std::function<void(Widget* sender, TouchEventType type)>;

  Widget();
  ~Widget() override;

  /// A plain widget of size 0 x 0 that takes no touch.
  static std::shared_ptr<Widget> create();

  /// A disabled widget takes no touch (a disabled button also shows its disabled picture).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  /// Whether the widget is enabled.
  bool isEnabled() const { return enabled_; }

  /// Whether the widget listens for touches at all; off for panels and images by default.
  void setTouchEnabled(bool enabled);
  /// Whether the widget listens for touches.
  bool isTouchEnabled() const { return touchEnabled_; }

  /// Sets the touch-event callback (replacing an earlier one).
  void addTouchEventListener(TouchEventCallback callback) { callback_ = std::move(callback); }

  /// Whether a touch-event callback is set: the widget does something when pressed.
  bool hasTouchEventListener() const { return static_cast<bool>(callback_); }

  /// True while a touch that began on the widget is held inside it (a button shows pressed).
  bool isHighlighted() const { return highlighted_; }

  /// Children are drawn and touched only inside the widget's own rectangle.
  void setClippingEnabled(bool clipping) { clipping_ = clipping; }
  /// Whether children are clipped to the widget.
  bool isClippingEnabled() const { return clipping_; }

  /// Whether `worldPoint` (design units) lies inside the widget and every clipping ancestor.
  bool hitTest(Vec2 worldPoint) const;
  /// Whether a touch at `worldPoint` would be taken now: visible chain, enabled, touch-enabled
  /// and inside (hitTest).
  bool canTakeTouchAt(Vec2 worldPoint) const;

  /// Order of creation; widgets of one layout are created in file order (the name search's order).
  std::uint64_t creationOrder() const { return creationOrder_; }

 protected:
  void onEnter() override;
  void onExit() override;
  /// Wraps the children in PushClip/PopClip while clipping is on.
  void visitChildren(DrawList& list, const Transform& toWorld, float opacity) override;

  /// True for widgets that follow a drag beyond their edge (slider, scroll view): moving out does
  /// not cancel and a release anywhere ends the touch.
  virtual bool followsTouchOutside() const { return false; }
  /// The widget's own reactions, each after the touch-event callback of the same phase.
  virtual void onPressed(const Touch& /*touch*/) {}
  virtual void onDragged(const Touch& /*touch*/) {}
  virtual void onReleased(const Touch& /*touch*/) {}

 private:
  bool handleBegan(const Touch& touch);
  void handleMoved(const Touch& touch);
  void handleEnded(const Touch& touch);
  void handleCancelled(const Touch& touch);
  void finishTouch(TouchEventType type);
  void fire(TouchEventType type);

  std::shared_ptr<TouchListener> listener_;
  TouchEventCallback callback_;
  std::uint64_t creationOrder_;
  int trackedTouch_ = 0;
  bool tracking_ = false;
  bool highlighted_ = false;
  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool clipping_ = false;
};

}  // namespace engine
