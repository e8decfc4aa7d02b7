// Actions that change one property of their node over a fixed time, and the instant ones
// (call, show, hide, remove self) that act once when reached.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/action/action.h"
#include "engine/core/geometry.h"

namespace engine {

class MoveTo : public TimedAction {
 public:
  MoveTo(double seconds, Vec2 position) : TimedAction(seconds), end_(position) {}
  void start(Node& target) override;
  void update(double progress) override;

 private:
  Vec2 start_;
  Vec2 end_;
};

class MoveBy : public TimedAction {
 public:
  MoveBy(double seconds, Vec2 delta) : TimedAction(seconds), delta_(delta) {}
  void start(Node& target) override;
  void update(double progress) override;

 private:
  Vec2 start_;
  Vec2 delta_;
};

/// Moves to `position` in `jumps` hops of `height` design units.
class JumpTo : public TimedAction {
 public:
  JumpTo(double seconds, Vec2 position, float height, int jumps)
      : TimedAction(seconds), end_(position), height_(height), jumps_(jumps > 0 ? jumps : 1) {}
  void start(Node& target) override;
  void update(double progress) override;

 private:
  Vec2 start_;
  Vec2 end_;
  float height_;
  int jumps_;
};

class FadeTo : public TimedAction {
 public:
  FadeTo(double seconds, std::uint8_t opacity) : TimedAction(seconds), end_(opacity) {}
  void start(Node& target) override;
  void update(double progress) override;

 private:
  float start_ = 0;
  std::uint8_t end_;
};

class ScaleTo : public TimedAction {
 public:
  ScaleTo(double seconds, float scaleX, float scaleY)
      : TimedAction(seconds), endX_(scaleX), endY_(scaleY) {}
  void start(Node& target) override;
  void update(double progress) override;

 private:
  float startX_ = 1, startY_ = 1;
  float endX_, endY_;
};

/// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public TimedAction {
 public:
  RotateTo(double seconds, float degrees) : TimedAction(seconds), end_(degrees) {}
  void start(Node& target) override;
  void update(double progress) override;

 private:
  float start_ = 0;
  float delta_ = 0;
  float end_;
};

class RotateBy : public TimedAction {
 public:
  RotateBy(double seconds, float degrees) : TimedAction(seconds), delta_(degrees) {}
  void start(Node& target) override;
  void update(double progress) override;

 private:
  float start_ = 0;
  float delta_;
};

class Delay : public TimedAction {
 public:
  explicit Delay(double seconds) : TimedAction(seconds) {}
  void update(double) override {}
};

/// Acts once, in the frame in which it is reached.
class InstantAction : public TimedAction {
 public:
  InstantAction() : TimedAction(0) {}
  void update(double progress) override {
    if (progress >= 1) {
      perform();
    }
  }

 protected:
  virtual void perform() = 0;
};

class Call : public InstantAction {
 public:
  explicit Call(std::function<void()> callback) : callback_(std::move(callback)) {}

 protected:
  void perform() override;

 private:
  std::function<void()> callback_;
};

class Show : public InstantAction {
 protected:
  void perform() override;
};

class Hide : public InstantAction {
 protected:
  void perform() override;
};

/// Removes the node from its parent with cleanup.
class RemoveSelf : public InstantAction {
 protected:
  void perform() override;
};

}  // namespace engine
