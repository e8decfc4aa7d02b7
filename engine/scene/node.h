// The scene graph's node: a position in its parent, a transform, a place among its siblings
// (z-order, then order of arrival), an identity (tag, name), its running actions, its scheduled
// per-frame steps and its touch listeners.
//
// Ownership: a parent owns its children through shared pointers; game code keeps plain pointers
// to nodes it knows are in the tree. A removed node is not freed at once: it is handed to the
// director, which drops it at the end of the frame or touch dispatch in progress, so a node may
// remove itself (or its parent) from inside its own action callback or touch handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Action;
class TimedAction;
class DrawList;
class TouchListener;
class MultiTouchListener;

/// A per-frame step: called with the frame time in seconds.
using StepCallback = std::function<void(float seconds)>;

class Node : public std::enable_shared_from_this<Node> {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::shared_ptr<Node> create();

  // ---- Tree -------------------------------------------------------------------------------

  /// Adds `child` with its own z-order and tag.
  void addChild(std::shared_ptr<Node> child);
  void addChild(std::shared_ptr<Node> child, int zOrder);
  void addChild(std::shared_ptr<Node> child, int zOrder, int tag);
  void addChild(std::shared_ptr<Node> child, int zOrder, std::string name);

  Node* getParent() const { return parent_; }
  /// Children in drawing order: by z-order, then by order of arrival.
  const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
  std::size_t getChildrenCount() const { return children_.size(); }

  /// The first child (in drawing order) with this tag, or nullptr.
  Node* getChildByTag(int tag) const;
  /// The first child (in drawing order) with this name, or nullptr. Direct children only.
  Node* getChildByName(std::string_view name) const;
  template <typename T>
  T* getChildByTag(int tag) const {
    return dynamic_cast<T*>(getChildByTag(tag));
  }
  template <typename T>
  T* getChildByName(std::string_view name) const {
    return dynamic_cast<T*>(getChildByName(name));
  }

  /// Removes a child; with `cleanup` its actions, steps and listeners (and its subtree's) stop.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(std::string_view name, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);

  /// Moves the node among its siblings: after every sibling of the same or lower z-order.
  void setLocalZOrder(int zOrder);
  int getLocalZOrder() const { return zOrder_; }

  // ---- Identity ---------------------------------------------------------------------------

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }

  /// A tag that no node carries unless it is given one.
  static constexpr int kInvalidTag = -1;

  // ---- Geometry (design units; rotation in degrees, clockwise) ------------------------------

  void setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
  }
  void setPosition(float x, float y) { setPosition({x, y}); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition({x, position_.y}); }
  void setPositionY(float y) { setPosition({position_.x, y}); }

  /// The point of the content (0 to 1 of its size) that sits at the position.
  void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchor_; }

  void setContentSize(Size size);
  Size getContentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
  }
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  /// The horizontal scale; meaningful when both scales are equal.
  float getScale() const { return scaleX_; }

  void setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
  }
  float getRotation() const { return rotation_; }

  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  /// 0 (transparent) to 255 (opaque); multiplies into every descendant.
  void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t getOpacity() const { return opacity_; }

  /// Tint multiplied into the node's own pictures (white = none).
  void setColor(Color3 color) { color_ = color; }
  Color3 getColor() const { return color_; }

  /// Local space to parent space.
  const Transform& getNodeToParentTransform() const;
  /// Local space to world (scene) space, through the whole chain of parents.
  Transform getNodeToWorldTransform() const;
  /// The content rectangle in the parent's space (the box around it when rotated).
  Rect getBoundingBox() const;
  /// The content rectangle in world space.
  Rect getWorldBoundingBox() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;

  // ---- Life in the running scene ----------------------------------------------------------

  /// True while the node is part of the running scene.
  bool isRunning() const { return running_; }
  /// Called when the node (with its parent) becomes part of the running scene.
  virtual void onEnter();
  /// Called when the node leaves the running scene.
  virtual void onExit();
  /// Stops every action, step and touch listener of this node and its subtree.
  void cleanup();

  // ---- Actions ----------------------------------------------------------------------------

  /// Starts `action` on this node now; it advances with every frame while the node runs.
  /// Returns the action so it can be stopped by itself.
  Action* runAction(std::unique_ptr<Action> action);
  void stopAction(const Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  /// Actions started and not yet finished or stopped.
  std::size_t getNumberOfRunningActions() const;

  // ---- Scheduled per-frame steps ----------------------------------------------------------

  /// Calls update(seconds) every frame from the next one on.
  void scheduleUpdate();
  void unscheduleUpdate();
  /// The node's own per-frame step, called after every action of the frame has advanced.
  virtual void update(float seconds);

  /// Calls `step` every frame (interval 0) or every `intervalSeconds`, under `key`.
  void schedule(StepCallback step, std::string key, double intervalSeconds = 0);
  /// Calls `step` once, `delaySeconds` from now, under `key`.
  void scheduleOnce(StepCallback step, double delaySeconds, std::string key);
  void unschedule(std::string_view key);
  /// Stops every scheduled step of this node, update() included.
  void unscheduleAll();
  bool isScheduled(std::string_view key) const;

  // ---- Touch ------------------------------------------------------------------------------

  /// Attaches a listener; it hears touches while the node is in the running scene.
  void addTouchListener(std::shared_ptr<TouchListener> listener);
  void addTouchListener(std::shared_ptr<MultiTouchListener> listener);
  void removeTouchListeners();
  const std::vector<std::shared_ptr<TouchListener>>& touchListeners() const {
    return touchListeners_;
  }
  const std::vector<std::shared_ptr<MultiTouchListener>>& multiTouchListeners() const {
    return multiTouchListeners_;
  }

  // ---- Drawing ----------------------------------------------------------------------------

  /// Adds the node and its visible subtree to `list`: children of negative z-order first, then
  /// the node itself, then the rest. Caches world transforms on the way.
  void visit(DrawList& list, const Transform& parentToWorld, float parentOpacity);
  /// Recomputes the cached world transforms of the subtree without drawing.
  void updateWorldTransforms(const Transform& parentToWorld);
  /// The world transform from the last visit.
  const Transform& cachedWorldTransform() const { return worldTransform_; }

 protected:
  /// Draws the node's own content (nothing for a plain node). `opacity` is 0-1, displayed.
  virtual void draw(DrawList& list, const Transform& toWorld, float opacity) const;
  /// Whether visit() should draw the children (a widget may clip or hide them).
  virtual void visitChildren(DrawList& list, const Transform& toWorld, float opacity);

  /// Hooks for subclasses whose look depends on their size.
  virtual void onContentSizeChanged() {}

 private:
  friend class Director;
  struct ScheduledStep;

  void insertChild(std::shared_ptr<Node> child);
  void detachChild(std::size_t index, bool cleanup);
  void markTransformDirty() { transformDirty_ = true; }

  // Called by the director in the action and step phases of a frame.
  void stepActions(double seconds);
  void runScheduledSteps(double seconds);
  bool hasActions() const { return !actions_.empty(); }
  // The director walks its nodes in turn and asks for what the next ones will read, in three
  // stages, each relying on the one before having arrived: the node, its list of actions, the
  // timed actions that list points at. Out of line on purpose: code that only prefetches looks
  // free of effects to the optimiser, which drops an inlined caller's call to it altogether.
  void prefetchNode() const;
  void prefetchActionList() const;
  void prefetchLeaves() const;
  bool hasSchedules() const;
  void registerWithDirector();

  // What a moving node reads and writes in every frame comes first and together, so the
  // actions, the transform and the walk down the tree touch as few cache lines as they can.

  // A started action and the timed action inside it that the next frames step directly, until
  // it finishes (see currentLeaf); nullptr when the whole action must be stepped. Set only while
  // the action runs: stopping an action through the node clears it.
  struct RunningAction {
    std::unique_ptr<Action> action;
    TimedAction* leaf = nullptr;
  };
  std::vector<RunningAction> actions_;
  Vec2 position_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float rotation_ = 0;
  mutable bool transformDirty_ = true;
  bool steppingActions_ = false;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Vec2 anchor_;
  Size contentSize_;
  mutable Transform localTransform_;
  Transform worldTransform_;
  std::vector<std::shared_ptr<Node>> children_;
  Node* parent_ = nullptr;

  std::uint64_t arrival_ = 0;
  int zOrder_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  Color3 color_;
  bool running_ = false;
  bool runningSchedules_ = false;
  int actionSlot_ = -1;  // index in the director's list of nodes with actions
  int stepSlot_ = -1;    // index in the director's list of nodes with steps
  std::vector<ScheduledStep> schedules_;

  std::vector<std::shared_ptr<TouchListener>> touchListeners_;
  std::vector<std::shared_ptr<MultiTouchListener>> multiTouchListeners_;
};

}  // namespace engine
