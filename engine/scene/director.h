// The director drives everything through mainLoop(seconds): it applies a pending scene
// replacement, advances actions and then scheduled steps (unless paused), and frees what was
// removed during the frame. It also hands the host's touches to the running scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/touch_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen_border.h"

namespace engine {

class DrawList;
class View;

class Director {
 public:
  static Director& instance();

  /// Makes `scene` the running scene at once (the first scene of the process).
  void runWithScene(std::shared_ptr<Scene> scene);
  /// Replaces the running scene at the start of the next frame, so a callback of the running
  /// scene may call it. The old scene's actions and steps stop and its nodes are freed.
  void replaceScene(std::shared_ptr<Scene> scene);
  Scene* getRunningScene() const { return running_.get(); }

  /// One frame of `seconds` (1/60 at 60 frames a second). Does nothing while stopped.
  void mainLoop(double seconds);

  /// Freezes actions, scheduled steps and animations; touches are still delivered.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }

  /// Stops the frame loop: mainLoop does nothing at all until startAnimation.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  /// The frame interval the host should keep, in seconds (1/60 by default).
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }

  /// The rendering view; nullptr until the host or the game installs one.
  View* getView() const { return view_.get(); }
  void setView(std::unique_ptr<View> view);

  /// The bands drawn beside the design area where the view shows beyond it.
  ScreenBorder& screenBorder() { return border_; }

  /// Frames run since the start (or the last reset).
  std::uint64_t frameCount() const { return frameCount_; }
  /// Seconds of frames run since the start (or the last reset).
  double totalTime() const { return totalTime_; }

  /// Delivers a touch event from the host to the running scene.
  void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
  void dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    dispatchTouches(phase, {TouchPoint{id, location}});
  }
  TouchDispatcher& touchDispatcher() { return touches_; }

  /// Fills `list` with what the running scene draws, back to front, and the screen border over it.
  void drawScene(DrawList& list);

  /// Drops cached pictures that no node uses any more.
  void purgeCachedData();

  /// Back to a new process's state: no scene, no screen border, not paused, animating (tests).
  void reset();

  // For Node: the lists of nodes with actions and with steps, and deferred release.
  void registerActions(Node& node);
  void unregisterActions(Node& node);
  void registerSteps(Node& node);
  void unregisterSteps(Node& node);
  void releaseLater(std::shared_ptr<Node> node);

 private:
  Director();
  ~Director();

  void applyPendingScene();
  void stepActions(double seconds);
  void prefetchActionsAhead(std::size_t index, std::size_t count) const;
  void runSteps(double seconds);
  void releaseRemoved();
  static void compact(std::vector<Node*>& nodes, int Node::*slot);

  std::shared_ptr<Scene> running_;
  std::shared_ptr<Scene> pending_;
  std::unique_ptr<View> view_;
  ScreenBorder border_;
  TouchDispatcher touches_;

  std::vector<Node*> actionNodes_;
  std::vector<Node*> stepNodes_;
  std::vector<std::shared_ptr<Node>> released_;

  bool paused_ = false;
  bool animating_ = true;
  double animationInterval_ = 1.0 / 60.0;
  std::uint64_t frameCount_ = 0;
  double totalTime_ = 0;
};

}  // namespace engine
