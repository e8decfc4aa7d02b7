// The monkey: seeded random input on whatever screen is running, through the real dispatcher and
// the application's lifecycle hooks. It presses random widgets a finger could press now (which is
// how it gets from screen to screen), taps, flicks, drags, uses two fingers, sends the program to
// the background and back and presses the pause key. It knows no screen by name beyond a few
// buttons it favours (those that start runs) and a few it uses to get out when nothing changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/input/touch.h"
#include "engine/scene/scene.h"

namespace engine {
class Application;
class Widget;
}  // namespace engine

namespace soak {

/// The name of the screen on show: the running scene's first child (the screen layer), with
/// "/pause" or "/result" for the run's panels; "-" while there is none.
std::string screenName();

class Monkey {
 public:
  /// Runs `frames` frames of 1/60 s; returns how many really ran (none in the background).
  using FrameRunner = std::function<int(int frames)>;

  Monkey(std::uint64_t seed, engine::Application& application, FrameRunner runFrames);

  /// One action and the frames it takes; returns what was done, for the trace.
  std::string step();

  /// Widget name -> times pressed, over the whole soak.
  const std::map<std::string, int>& presses() const { return presses_; }
  /// Times the monkey got out of a screen that had not changed for a long time.
  int escapes() const { return escapes_; }
  /// Whether the screen has stayed the same through several escapes: the player cannot get out.
  bool softLocked() const { return escapesWithoutChange_ >= kEscapesBeforeSoftLock; }
  /// Seconds the calendar clock was moved on while in the background (breaks of up to a day and
  /// a half, so that login days come and go).
  std::int64_t clockJumpSeconds() const { return clockJump_; }

 private:
  enum class Action { Press, Tap, Flick, Drag, TwoFingers, Wait, Background, PauseKey };

  Action pickAction(bool inRun);
  std::string press(const std::vector<engine::Widget*>& widgets, bool escaping);
  std::string tap();
  std::string flick();
  std::string drag();
  std::string twoFingers();
  std::string background();
  void touch(engine::TouchPhase phase, int id, engine::Vec2 point);

  int below(int range);  // 0 ... range - 1
  float between(float low, float high);
  engine::Vec2 anywhere();

  std::mt19937_64 random_;
  engine::Application& application_;
  FrameRunner runFrames_;
  std::map<std::string, int> presses_;
  std::string lastLook_;
  int framesSinceChange_ = 0;
  int escapes_ = 0;
  int escapesWithoutChange_ = 0;
  static constexpr int kEscapesBeforeSoftLock = 4;
  std::int64_t clockJump_ = 0;
};

}  // namespace soak
