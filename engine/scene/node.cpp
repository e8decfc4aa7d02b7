#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/action.h"
#include "engine/action/composite_actions.h"
#include "engine/core/sine.h"
#include "engine/input/touch_listener.h"
#include "engine/render/draw_list.h"
#include "engine/scene/director.h"

namespace engine {

struct Node::ScheduledStep {
  std::string key;
  StepCallback callback;  // empty for the node's own update()
  double interval = 0;
  double elapsed = 0;
  bool once = false;
  bool cancelled = false;
};

namespace {

std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

constexpr std::string_view kUpdateKey = "\x01update";

// 0 to 3 when `degrees` is a whole number of quarter turns (clockwise), -1 otherwise. Whole
// degrees are tested in integers, so the common turning node pays no division.
int quarterTurn(float degrees) {
  constexpr float kWholeDegreesLimit = 1 << 30;
  if (std::fabs(degrees) < kWholeDegreesLimit) {
    const auto whole = static_cast<std::int32_t>(degrees);
    if (static_cast<float>(whole) != degrees || whole % 90 != 0) {
      return -1;
    }
    return ((whole / 90) % 4 + 4) % 4;
  }
  const float quarterTurns = degrees / 90.0f;  // every float this large is whole
  if (!std::isfinite(quarterTurns) || quarterTurns != std::floor(quarterTurns)) {
    return -1;
  }
  return static_cast<int>(std::fmod(quarterTurns, 4.0f) + 4.0f) % 4;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
  // Listeners may still be held by a touch in progress; they must not point here any more.
  removeTouchListeners();
  if (actionSlot_ >= 0 || stepSlot_ >= 0) {
    Director& director = Director::instance();
    director.unregisterActions(*this);
    director.unregisterSteps(*this);
  }
  for (const auto& child : children_) {
    child->parent_ = nullptr;
  }
}

std::shared_ptr<Node> Node::create() {
  return std::make_shared<Node>();
}

// ---- Tree -------------------------------------------------------------------------------

void Node::addChild(std::shared_ptr<Node> child) {
  if (child) {
    const int zOrder = child->zOrder_;
    addChild(std::move(child), zOrder);
  }
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder) {
  if (!child || child->parent_ || child.get() == this) {
    return;  // a node has one parent; adding it twice would corrupt both trees
  }
  child->zOrder_ = zOrder;
  insertChild(std::move(child));
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
  if (child) {
    child->tag_ = tag;
  }
  addChild(std::move(child), zOrder);
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder, std::string name) {
  if (child) {
    child->name_ = std::move(name);
  }
  addChild(std::move(child), zOrder);
}

void Node::insertChild(std::shared_ptr<Node> child) {
  child->arrival_ = nextArrival();
  child->parent_ = this;
  const auto place = std::upper_bound(
      children_.begin(), children_.end(), child->zOrder_,
      [](int zOrder, const std::shared_ptr<Node>& sibling) { return zOrder < sibling->zOrder_; });
  Node& added = **children_.insert(place, std::move(child));
  if (running_) {
    added.onEnter();
  }
}

Node* Node::getChildByTag(int tag) const {
  for (const auto& child : children_) {
    if (child->tag_ == tag) {
      return child.get();
    }
  }
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) {
      return child.get();
    }
  }
  return nullptr;
}

void Node::detachChild(std::size_t index, bool cleanupChild) {
  std::shared_ptr<Node> child = std::move(children_[index]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  if (child->running_) {
    child->onExit();
  }
  if (cleanupChild) {
    child->cleanup();
  }
  child->parent_ = nullptr;
  // Whatever runs now (an action callback, a touch handler) may belong to this node: it is freed
  // only when the frame or dispatch in progress is over.
  Director::instance().releaseLater(std::move(child));
}

void Node::removeChild(Node* child, bool cleanupChild) {
  const auto found =
      std::find_if(children_.begin(), children_.end(),
                   [child](const auto& candidate) { return candidate.get() == child; });
  if (found != children_.end()) {
    detachChild(static_cast<std::size_t>(found - children_.begin()), cleanupChild);
  }
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  removeChild(getChildByTag(tag), cleanupChild);
}

void Node::removeChildByName(std::string_view name, bool cleanupChild) {
  removeChild(getChildByName(name), cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
  while (!children_.empty()) {
    detachChild(children_.size() - 1, cleanupChild);
  }
}

void Node::removeFromParent(bool cleanupSelf) {
  if (parent_) {
    parent_->removeChild(this, cleanupSelf);
  }
}

void Node::setLocalZOrder(int zOrder) {
  if (!parent_) {
    zOrder_ = zOrder;
    return;
  }
  auto& siblings = parent_->children_;
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [this](const auto& sibling) { return sibling.get() == this; });
  std::shared_ptr<Node> self = std::move(*found);
  siblings.erase(found);
  zOrder_ = zOrder;
  arrival_ = nextArrival();
  const auto place = std::upper_bound(
      siblings.begin(), siblings.end(), zOrder,
      [](int z, const std::shared_ptr<Node>& sibling) { return z < sibling->zOrder_; });
  siblings.insert(place, std::move(self));
}

// ---- Geometry ---------------------------------------------------------------------------

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  markTransformDirty();
}

void Node::setContentSize(Size size) {
  contentSize_ = size;
  markTransformDirty();
  onContentSizeChanged();
}

void Node::setScale(float scale) {
  setScale(scale, scale);
}

void Node::setScaleX(float scaleX) {
  setScale(scaleX, scaleY_);
}
void Node::setScaleY(float scaleY) {
  setScale(scaleX_, scaleY);
}

const Transform& Node::getNodeToParentTransform() const {
  if (transformDirty_) {
    // position * rotation (clockwise) * scale * (-anchor in content units)
    float cosine = 1;
    float sine = 0;
    if (rotation_ != 0) {
      const int quarter = quarterTurn(rotation_);
      if (quarter >= 0) {
        // Exact for quarter turns, so a band turned by 180 stays axis-aligned and on its edge.
        constexpr float kCosines[] = {1, 0, -1, 0};
        cosine = kCosines[quarter];
        sine = kCosines[(quarter + 3) % 4];
      } else {
        // Our own sine, not the C library's: the transform then rounds alike on every platform.
        // A looping turn lets the angle grow without end; only its place in the circle counts.
        const Turn turn = turnOfDegrees(rotation_);
        cosine = static_cast<float>(turn.cosine);
        sine = static_cast<float>(turn.sine);
      }
    }
    Transform t;
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    const float anchorX = anchor_.x * contentSize_.width;
    const float anchorY = anchor_.y * contentSize_.height;
    t.tx = position_.x - (t.a * anchorX + t.c * anchorY);
    t.ty = position_.y - (t.b * anchorX + t.d * anchorY);
    localTransform_ = t;
    transformDirty_ = false;
  }
  return localTransform_;
}

Transform Node::getNodeToWorldTransform() const {
  Transform transform = getNodeToParentTransform();
  for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    transform = ancestor->getNodeToParentTransform() * transform;
  }
  return transform;
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
  return getNodeToWorldTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

// ---- Life in the running scene ----------------------------------------------------------

void Node::onEnter() {
  running_ = true;
  registerWithDirector();
  // A child's onEnter may change its siblings: walk a copy.
  const auto children = children_;
  for (const auto& child : children) {
    if (child->parent_ == this && !child->running_) {
      child->onEnter();
    }
  }
}

void Node::onExit() {
  const auto children = children_;
  for (const auto& child : children) {
    if (child->running_) {
      child->onExit();
    }
  }
  Director& director = Director::instance();
  director.unregisterActions(*this);
  director.unregisterSteps(*this);
  running_ = false;
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  removeTouchListeners();
  for (const auto& child : children_) {
    child->cleanup();
  }
}

void Node::registerWithDirector() {
  if (!running_) {
    return;
  }
  Director& director = Director::instance();
  if (hasActions()) {
    director.registerActions(*this);
  }
  if (hasSchedules()) {
    director.registerSteps(*this);
  }
}

// ---- Actions ----------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) {
    return nullptr;
  }
  action->start(*this);
  Action* started = action.get();
  actions_.push_back({std::move(action), started->isActive() ? currentLeaf(*started) : nullptr});
  registerWithDirector();
  return started;
}

void Node::stopAction(const Action* action) {
  for (auto& running : actions_) {
    if (running.action.get() == action) {
      running.action->markStopped();
      running.leaf = nullptr;
    }
  }
  if (!steppingActions_) {
    std::erase_if(actions_, [](const RunningAction& a) { return a.action->isStopped(); });
  }
}

void Node::stopActionByTag(int tag) {
  for (auto& running : actions_) {
    if (running.action->tag() == tag && !running.action->isStopped()) {
      stopAction(running.action.get());
      return;
    }
  }
}

void Node::stopAllActions() {
  for (auto& running : actions_) {
    running.action->markStopped();
    running.leaf = nullptr;
  }
  // While the node's actions are being stepped, the one running now must outlive its own step.
  if (!steppingActions_) {
    actions_.clear();
  }
}

std::size_t Node::getNumberOfRunningActions() const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(),
                    [](const RunningAction& a) { return a.action->isActive(); }));
}

void Node::stepActions(double seconds) {
  steppingActions_ = true;
  bool anyFinished = false;
  const std::size_t count = actions_.size();  // actions started now advance from the next frame
  for (std::size_t i = 0; i < count; ++i) {
    // By index: a callback may start actions on this node and move the list.
    if (TimedAction* leaf = actions_[i].leaf; leaf && advanceWithoutFinishing(*leaf, seconds)) {
      // A leaf is kept only while its action runs (stopping clears it), so the action itself
      // need not be read: in a steady frame only the leaves are.
      anyFinished = anyFinished || !actions_[i].leaf;
      continue;
    }
    // Something ends in this frame: the whole action steps and carries the leftover on.
    Action& action = *actions_[i].action;
    if (action.isActive()) {
      stepAction(action, seconds);
      actions_[i].leaf = action.isActive() ? currentLeaf(action) : nullptr;
    }
    anyFinished = anyFinished || !action.isActive();
  }
  steppingActions_ = false;
  if (anyFinished || actions_.size() != count) {
    std::erase_if(actions_, [](const RunningAction& a) { return !a.action->isActive(); });
  }
}

namespace {

// Asks for the cache lines of [begin, begin + bytes) ahead of their use; never faults.
void prefetch(const void* begin, std::size_t bytes) {
  const auto* bytesAt = static_cast<const char*>(begin);
  constexpr std::size_t kLine = 64;
  for (std::size_t offset = 0; offset < bytes; offset += kLine) {
    __builtin_prefetch(bytesAt + offset);
  }
  __builtin_prefetch(bytesAt + bytes - 1);
}

}  // namespace

void Node::prefetchNode() const {
  // From the start of the node to the end of what a frame reads (see the member order).
  prefetch(this, static_cast<std::size_t>(reinterpret_cast<const char*>(&parent_) -
                                          reinterpret_cast<const char*>(this)));
}

void Node::prefetchActionList() const {
  if (!actions_.empty()) {
    prefetch(actions_.data(), actions_.size() * sizeof(RunningAction));
  }
}

void Node::prefetchLeaves() const {
  for (const RunningAction& running : actions_) {
    if (running.leaf) {
      prefetch(running.leaf, sizeof(TimedAction) + 16);
    }
  }
}

// ---- Scheduled per-frame steps ----------------------------------------------------------

void Node::scheduleUpdate() {
  schedule({}, std::string(kUpdateKey));
}

void Node::unscheduleUpdate() {
  unschedule(kUpdateKey);
}

void Node::update(float) {}

void Node::schedule(StepCallback step, std::string key, double intervalSeconds) {
  unschedule(key);
  schedules_.push_back({std::move(key), std::move(step), intervalSeconds, 0, false, false});
  registerWithDirector();
}

void Node::scheduleOnce(StepCallback step, double delaySeconds, std::string key) {
  unschedule(key);
  schedules_.push_back({std::move(key), std::move(step), delaySeconds, 0, true, false});
  registerWithDirector();
}

void Node::unschedule(std::string_view key) {
  for (auto& step : schedules_) {
    if (step.key == key) {
      step.cancelled = true;
    }
  }
  if (!runningSchedules_) {
    std::erase_if(schedules_, [](const ScheduledStep& step) { return step.cancelled; });
  }
}

void Node::unscheduleAll() {
  for (auto& step : schedules_) {
    step.cancelled = true;
  }
  if (!runningSchedules_) {
    schedules_.clear();
  }
}

bool Node::isScheduled(std::string_view key) const {
  return std::any_of(schedules_.begin(), schedules_.end(), [key](const ScheduledStep& step) {
    return step.key == key && !step.cancelled;
  });
}

bool Node::hasSchedules() const {
  return !schedules_.empty();
}

void Node::runScheduledSteps(double seconds) {
  runningSchedules_ = true;
  const std::size_t count = schedules_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Index, not reference: a callback may schedule more and grow the list.
    if (schedules_[i].cancelled) {
      continue;
    }
    schedules_[i].elapsed += seconds;
    if (schedules_[i].elapsed + 1e-9 < schedules_[i].interval) {
      continue;
    }
    const auto elapsed =
        static_cast<float>(schedules_[i].interval > 0 ? schedules_[i].elapsed : seconds);
    schedules_[i].elapsed = 0;
    if (schedules_[i].once) {
      schedules_[i].cancelled = true;
    }
    if (schedules_[i].callback) {
      const StepCallback callback = schedules_[i].callback;  // it may unschedule itself
      callback(elapsed);
    } else {
      update(elapsed);
    }
  }
  runningSchedules_ = false;
  std::erase_if(schedules_, [](const ScheduledStep& step) { return step.cancelled; });
}

// ---- Touch ------------------------------------------------------------------------------

void Node::addTouchListener(std::shared_ptr<TouchListener> listener) {
  if (listener) {
    listener->node_ = this;
    touchListeners_.push_back(std::move(listener));
  }
}

void Node::addTouchListener(std::shared_ptr<MultiTouchListener> listener) {
  if (listener) {
    listener->node_ = this;
    multiTouchListeners_.push_back(std::move(listener));
  }
}

void Node::removeTouchListeners() {
  for (const auto& listener : touchListeners_) {
    listener->node_ = nullptr;
  }
  for (const auto& listener : multiTouchListeners_) {
    listener->node_ = nullptr;
  }
  touchListeners_.clear();
  multiTouchListeners_.clear();
}

// ---- Drawing ----------------------------------------------------------------------------

void Node::visit(DrawList& list, const Transform& parentToWorld, float parentOpacity) {
  if (!visible_) {
    return;
  }
  worldTransform_ = parentToWorld * getNodeToParentTransform();
  const float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.0f);
  visitChildren(list, worldTransform_, opacity);
}

void Node::visitChildren(DrawList& list, const Transform& toWorld, float opacity) {
  std::size_t i = 0;
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
    children_[i]->visit(list, toWorld, opacity);
  }
  draw(list, toWorld, opacity);
  for (; i < children_.size(); ++i) {
    children_[i]->visit(list, toWorld, opacity);
  }
}

void Node::updateWorldTransforms(const Transform& parentToWorld) {
  worldTransform_ = parentToWorld * getNodeToParentTransform();
  // Siblings often lie apart in memory: ask for all of them before walking down the first.
  for (const auto& child : children_) {
    child->prefetchNode();
  }
  for (const auto& child : children_) {
    child->updateWorldTransforms(worldTransform_);
  }
}

void Node::draw(DrawList&, const Transform&, float) const {}

}  // namespace engine
