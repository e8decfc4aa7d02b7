/*
 * Moves, jumps, fades, scalings and turns read the node's current value in start, after the base
 * class has bound the target and reset the clock. Their update computes an absolute value from
 * that capture and the progress, so rounding does not build up over frames. Of two actions setting
 * the same property in one frame, the later write wins.
 */
#include "engine/action/timed_actions.h"

#include <cmath>

#include "engine/scene/node.h"

namespace engine {
namespace {

float lerp(float from, float to, double progress) {
  return static_cast<float>(from + (to - from) * progress);
}

Vec2 lerp(Vec2 from, Vec2 to, double progress) {
  return {lerp(from.x, to.x, progress), lerp(from.y, to.y, progress)};
}

}  // namespace

void MoveTo::start(Node& target) {
  TimedAction::start(target);
  start_ = target.getPosition();
}

void MoveTo::update(double progress) {
  target()->setPosition(lerp(start_, end_, progress));
}

void MoveBy::start(Node& target) {
  TimedAction::start(target);
  start_ = target.getPosition();
}

void MoveBy::update(double progress) {
  target()->setPosition(lerp(start_, start_ + delta_, progress));
}

void JumpTo::start(Node& target) {
  TimedAction::start(target);
  start_ = target.getPosition();
}

void JumpTo::update(double progress) {
  // Each hop is a parabola over its share of the time, peaking at `height_`.
  const double hop = std::fmod(progress * jumps_, 1.0);
  // With 2 jumps of height 100, progress 0.25 gives hop 0.5 and the full lift of 100. From
  // progress 1 on, the lift is held at 0, so an overshooting curve starts no extra hop.
  const double lift = progress >= 1 ? 0 : height_ * 4 * hop * (1 - hop);
  Vec2 position = lerp(start_, end_, progress);
  position.y += static_cast<float>(lift);
  target()->setPosition(position);
}

void FadeTo::start(Node& target) {
  TimedAction::start(target);
  start_ = target.getOpacity();
}

void FadeTo::update(double progress) {
  const float value = lerp(start_, static_cast<float>(end_), progress);
  // An overshooting curve can leave 0 to 255; without the clamp the cast would wrap, turning 260
  // into 4.
  target()->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

void ScaleTo::start(Node& target) {
  TimedAction::start(target);
  startX_ = target.getScaleX();
  startY_ = target.getScaleY();
}

void ScaleTo::update(double progress) {
  target()->setScale(lerp(startX_, endX_, progress), lerp(startY_, endY_, progress));
}

void RotateTo::start(Node& target) {
  TimedAction::start(target);
  start_ = std::fmod(target.getRotation(), 360.0f);
  // From 350 to 10 the difference is -340, which becomes +20 below: forward through 360 instead of
  // nearly a whole turn back.
  delta_ = std::fmod(end_ - start_, 360.0f);
  if (delta_ > 180) {
    delta_ -= 360;
  } else if (delta_ < -180) {
    delta_ += 360;
  }
}

void RotateTo::update(double progress) {
  target()->setRotation(lerp(start_, start_ + delta_, progress));
}

void RotateBy::start(Node& target) {
  TimedAction::start(target);
  start_ = target.getRotation();
}

void RotateBy::update(double progress) {
  target()->setRotation(lerp(start_, start_ + delta_, progress));
}

void Call::perform() {
  // Invoking an empty std::function would throw.
  if (callback_) {
    callback_();
  }
}

void Show::perform() {
  target()->setVisible(true);
}

void Hide::perform() {
  target()->setVisible(false);
}

void RemoveSelf::perform() {
  target()->removeFromParent(true);
}

}  // namespace engine
