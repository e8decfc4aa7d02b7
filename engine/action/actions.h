// Factory functions that build actions, so that game code reads as its rules are told:
//   curtain->runAction(sequence(moveTo(0.3, {-1250, 768}), call([this] { animendPushViewEnd();
//   })));
// Durations are in seconds, positions and heights in design units, angles in degrees clockwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/action/composite_actions.h"
#include "engine/action/timed_actions.h"

namespace engine {

// The starting position is read when the action starts, not here, so an action built early still
// leaves from wherever the node is by then.
inline std::unique_ptr<MoveTo> moveTo(double seconds, Vec2 position) {
  return std::make_unique<MoveTo>(seconds, position);
}
// Each start measures from the node's position at that moment, so repeats add up: three passes of
// {10, 0} end 30 units along.
inline std::unique_ptr<MoveBy> moveBy(double seconds, Vec2 delta) {
  return std::make_unique<MoveBy>(seconds, delta);
}
/// Hops to `position` in `jumps` arcs of `height`.
inline std::unique_ptr<JumpTo> jumpTo(double seconds, Vec2 position, float height, int jumps) {
  return std::make_unique<JumpTo>(seconds, position, height, jumps);
}
// Opacity runs from 0 (clear) to 255 (opaque).
inline std::unique_ptr<FadeTo> fadeTo(double seconds, std::uint8_t opacity) {
  return std::make_unique<FadeTo>(seconds, opacity);
}
inline std::unique_ptr<FadeTo> fadeIn(double seconds) {
  return fadeTo(seconds, 255);
}
inline std::unique_ptr<FadeTo> fadeOut(double seconds) {
  return fadeTo(seconds, 0);
}
inline std::unique_ptr<ScaleTo> scaleTo(double seconds, float scale) {
  return std::make_unique<ScaleTo>(seconds, scale, scale);
}
inline std::unique_ptr<ScaleTo> scaleTo(double seconds, float scaleX, float scaleY) {
  return std::make_unique<ScaleTo>(seconds, scaleX, scaleY);
}
inline std::unique_ptr<RotateTo> rotateTo(double seconds, float degrees) {
  return std::make_unique<RotateTo>(seconds, degrees);
}
// Turns by the full amount given: 720 makes two whole turns, where rotateTo would go the short
// way.
inline std::unique_ptr<RotateBy> rotateBy(double seconds, float degrees) {
  return std::make_unique<RotateBy>(seconds, degrees);
}
inline std::unique_ptr<Delay> delay(double seconds) {
  return std::make_unique<Delay>(seconds);
}

// The callback is kept as long as the action, and runs again on each pass of a repeat, so whatever
// it captures by pointer or reference must still exist then.
inline std::unique_ptr<Call> call(std::function<void()> callback) {
  return std::make_unique<Call>(std::move(callback));
}
inline std::unique_ptr<Show> show() {
  return std::make_unique<Show>();
}
inline std::unique_ptr<Hide> hide() {
  return std::make_unique<Hide>();
}
// Put it last in a sequence: once the removal has stopped the sequence, the actions after it do
// not run.
inline std::unique_ptr<RemoveSelf> removeSelf() {
  return std::make_unique<RemoveSelf>();
}

// Collects the arguments in the order written. They are moved in one by one because an initializer
// list would have to copy them, which unique_ptr forbids.
template <typename... Actions>
std::vector<std::unique_ptr<Action>> actionList(std::unique_ptr<Actions>... actions) {
  std::vector<std::unique_ptr<Action>> list;
  list.reserve(sizeof...(actions));
  (list.push_back(std::move(actions)), ...);
  return list;
}

/// One after another.
template <typename... Actions>
std::unique_ptr<Sequence> sequence(std::unique_ptr<Actions>... actions) {
  // Null arguments are dropped by the constructor, so an optional step may be passed as an empty
  // pointer.
  return std::make_unique<Sequence>(actionList(std::move(actions)...));
}
// For lists whose length is known only at run time.
inline std::unique_ptr<Sequence> sequence(std::vector<std::unique_ptr<Action>> actions) {
  return std::make_unique<Sequence>(std::move(actions));
}
/// Side by side.
template <typename... Actions>
std::unique_ptr<Spawn> spawn(std::unique_ptr<Actions>... actions) {
  return std::make_unique<Spawn>(actionList(std::move(actions)...));
}
// A count of 0 means for ever, not "skip", so a computed count needs checking before it gets here.
inline std::unique_ptr<Repeat> repeat(std::unique_ptr<Action> action, unsigned times) {
  return std::make_unique<Repeat>(std::move(action), times);
}
// 0 is the count that Repeat takes as endless. Its duration is then infinite, and a sequence does
// not get past it.
inline std::unique_ptr<Repeat> repeatForever(std::unique_ptr<Action> action) {
  return std::make_unique<Repeat>(std::move(action), 0);
}

/// `action` with its progress passed through `curve`.
inline std::unique_ptr<TimedAction> eased(std::unique_ptr<TimedAction> action,
                                          TimedAction::Curve curve) {
  // A null action passes through as null, which sequence and spawn then drop.
  if (action) {
    // This replaces a curve set earlier, so nested easings do not combine: the outermost one wins.
    action->setCurve(curve);
  }
  return action;
}
// Starts slowly: halfway through the time, about 0.29 of the change is done.
inline std::unique_ptr<TimedAction> easeSineIn(std::unique_ptr<TimedAction> action) {
  return eased(std::move(action), easing::sineIn);
}
// Starts fast and settles: about 0.71 is done at half time.
inline std::unique_ptr<TimedAction> easeSineOut(std::unique_ptr<TimedAction> action) {
  return eased(std::move(action), easing::sineOut);
}
// Slow at both ends, with exactly half done at half time.
inline std::unique_ptr<TimedAction> easeSineInOut(std::unique_ptr<TimedAction> action) {
  return eased(std::move(action), easing::sineInOut);
}
// Settles harder than the sine: 0.875 is done at half time.
inline std::unique_ptr<TimedAction> easeCubicOut(std::unique_ptr<TimedAction> action) {
  return eased(std::move(action), easing::cubicOut);
}

}  // namespace engine
