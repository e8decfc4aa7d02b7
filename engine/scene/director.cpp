#include "engine/scene/director.h"

#include <algorithm>

#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"

namespace engine {

Director& Director::instance() {
  static Director director;
  return director;
}

Director::Director() = default;
Director::~Director() {
  reset();
}

Size designSize() {
  if (const View* view = Director::instance().getView()) {
    return view->designSize();
  }
  return kDesignSize;
}

void Director::setView(std::unique_ptr<View> view) {
  view_ = std::move(view);
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
  if (running_) {
    replaceScene(std::move(scene));
    return;
  }
  running_ = std::move(scene);
  if (running_) {
    running_->onEnter();
  }
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
  pending_ = std::move(scene);
}

void Director::applyPendingScene() {
  if (!pending_) {
    return;
  }
  if (running_) {
    running_->onExit();
    running_->cleanup();
    releaseLater(std::move(running_));
  }
  touches_.reset();
  running_ = std::move(pending_);
  running_->onEnter();
}

void Director::mainLoop(double seconds) {
  if (!animating_) {
    return;
  }
  applyPendingScene();
  if (!paused_) {
    stepActions(seconds);
    runSteps(seconds);
  }
  ++frameCount_;
  totalTime_ += seconds;
  releaseRemoved();
}

void Director::stepActions(double seconds) {
  // Nodes that get actions during this walk wait for the next frame; nodes that leave are
  // cleared from their slot and the list is closed up afterwards.
  const std::size_t count = actionNodes_.size();
  for (std::size_t i = 0; i < count; ++i) {
    prefetchActionsAhead(i, count);
    if (Node* node = actionNodes_[i]) {
      node->stepActions(seconds);
      if (!node->hasActions() && actionNodes_[i] == node) {
        unregisterActions(*node);
      }
    }
  }
  compact(actionNodes_, &Node::actionSlot_);
}

void Director::prefetchActionsAhead(std::size_t index, std::size_t count) const {
  // Far enough ahead that each stage has arrived before the next one reads it, near enough
  // that nothing is pushed out again before its node steps.
  constexpr std::size_t kNodeAhead = 12;
  constexpr std::size_t kListAhead = 8;
  constexpr std::size_t kLeavesAhead = 4;
  if (index + kNodeAhead < count && actionNodes_[index + kNodeAhead]) {
    actionNodes_[index + kNodeAhead]->prefetchNode();
  }
  if (index + kListAhead < count && actionNodes_[index + kListAhead]) {
    actionNodes_[index + kListAhead]->prefetchActionList();
  }
  if (index + kLeavesAhead < count && actionNodes_[index + kLeavesAhead]) {
    actionNodes_[index + kLeavesAhead]->prefetchLeaves();
  }
}

void Director::runSteps(double seconds) {
  const std::size_t count = stepNodes_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Node* node = stepNodes_[i]) {
      node->runScheduledSteps(seconds);
      if (!node->hasSchedules() && stepNodes_[i] == node) {
        unregisterSteps(*node);
      }
    }
  }
  compact(stepNodes_, &Node::stepSlot_);
}

void Director::compact(std::vector<Node*>& nodes, int Node::*slot) {
  // Most frames nobody leaves: only then is the list walked a second time.
  if (std::find(nodes.begin(), nodes.end(), nullptr) == nodes.end()) {
    return;
  }
  std::size_t kept = 0;
  for (Node* node : nodes) {
    if (node) {
      node->*slot = static_cast<int>(kept);
      nodes[kept++] = node;
    }
  }
  nodes.resize(kept);
}

void Director::registerActions(Node& node) {
  if (node.actionSlot_ < 0) {
    node.actionSlot_ = static_cast<int>(actionNodes_.size());
    actionNodes_.push_back(&node);
  }
}

void Director::unregisterActions(Node& node) {
  if (node.actionSlot_ >= 0) {
    actionNodes_[static_cast<std::size_t>(node.actionSlot_)] = nullptr;
    node.actionSlot_ = -1;
  }
}

void Director::registerSteps(Node& node) {
  if (node.stepSlot_ < 0) {
    node.stepSlot_ = static_cast<int>(stepNodes_.size());
    stepNodes_.push_back(&node);
  }
}

void Director::unregisterSteps(Node& node) {
  if (node.stepSlot_ >= 0) {
    stepNodes_[static_cast<std::size_t>(node.stepSlot_)] = nullptr;
    node.stepSlot_ = -1;
  }
}

void Director::releaseLater(std::shared_ptr<Node> node) {
  if (node) {
    released_.push_back(std::move(node));
  }
}

void Director::releaseRemoved() {
  // Freeing a node can free others that were held only by it; keep going until none is left.
  while (!released_.empty()) {
    auto batch = std::move(released_);
    released_.clear();
    batch.clear();
  }
}

void Director::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
  // Keep the scene alive through its own handlers, even if one replaces it.
  const std::shared_ptr<Scene> scene = running_;
  touches_.dispatch(scene.get(), phase, points);
  releaseRemoved();
}

void Director::drawScene(DrawList& list) {
  if (running_) {
    running_->visit(list, Transform::identity(), 1.0f);
  }
  if (view_) {
    border_.draw(list, *view_);
  }
}

void Director::purgeCachedData() {
  PictureCache::instance().purgeUnused();
}

void Director::reset() {
  pending_.reset();
  if (running_) {
    running_->onExit();
    running_->cleanup();
    releaseLater(std::move(running_));
  }
  releaseRemoved();
  touches_.reset();
  border_.setPicture(nullptr);
  actionNodes_.clear();
  stepNodes_.clear();
  paused_ = false;
  animating_ = true;
  animationInterval_ = 1.0 / 60.0;
  frameCount_ = 0;
  totalTime_ = 0;
}

}  // namespace engine
