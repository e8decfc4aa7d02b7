/*
 * Plays the game by seeded random input, one action per step(). A step turns the running screen
 * and its pressable widgets into a text, then picks a weighted random action or, after too long
 * without a change in that text, an escape. Actions send touches through the Director or calls to
 * the application, and let time pass only through runFrames_. All draws come from the one
 * generator random_, so adding, removing or reordering a draw changes everything a seed does
 * afterwards.
 */
#include "tests/soak/monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>

#include "engine/platform/application.h"
#include "engine/scene/director.h"
#include "engine/ui/pressable.h"
#include "engine/ui/widget.h"

namespace soak {
namespace {

constexpr engine::Size kScreen = engine::kDesignSize;
constexpr int kFramesPerSecond = 60;
// A screen whose pressable widgets have not changed for this long gets an escape press.
constexpr int kStuckFrames = 150 * kFramesPerSecond;

// Buttons that lead into a run or back into one; pressed more often so that runs get their share.
constexpr std::array<std::string_view, 8> kTowardsRun{"btnGameStart", "btnGameModeOn", "btnEasy",
                                                      "btnNormal",    "btnHard",       "btnSecret",
                                                      "btnRetry",     "btnPauseEnd"};
// Buttons that close or leave something, for a screen on which nothing has changed for long.
constexpr std::array<std::string_view, 8> kWayOut{
    "btnBack",          "btnPopView",          "btnPopupOk", "btnPopupNo",
    "btnPauseBackMain", "btnGameOverBackMain", "btnSkip",    "btnNext"};

bool listed(std::string_view name, std::span<const std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

std::string describe(engine::Vec2 point) {
  return std::to_string(std::lround(point.x)) + "," + std::to_string(std::lround(point.y));
}

// What the monkey sees of the screen: its name and the names of the widgets it could press.
std::string look(const std::vector<engine::Widget*>& widgets) {
  // Widget names follow in list order, so a reordered list counts as a change just as a new name
  // does.
  std::string seen = screenName();
  for (const engine::Widget* widget : widgets) {
    seen += ' ';
    seen += widget->getName();
  }
  return seen;
}

}  // namespace

std::string screenName() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) {
    return "-";
  }
  const engine::Node& screen = *scene->getChildren().front();
  std::string name = screen.getName();
  if (name == "SCENEGame") {
    const std::vector<engine::Widget*> widgets = engine::pressableWidgets(*scene);
    const auto has = [&widgets](std::string_view button) {
      return std::ranges::any_of(widgets,
                                 [button](const auto* w) { return w->getName() == button; });
    };
    // The pause button is tested first, so a screen with both btnPauseEnd and btnRetry counts as
    // paused.
    if (has("btnPauseEnd")) {
      name += "/pause";
    } else if (has("btnRetry") || has("btnSkip")) {
      name += "/result";
    }
  }
  return name;
}

Monkey::Monkey(std::uint64_t seed, engine::Application& application, FrameRunner runFrames)
    : random_(seed), application_(application), runFrames_(std::move(runFrames)) {}

// The range must be above zero, as it divides the draw.
int Monkey::below(int range) {
  return static_cast<int>(random_() % static_cast<std::uint64_t>(range));
}

float Monkey::between(float low, float high) {
  // The top 53 bits scale to a value from 0 to just below 1: half-way, between(40, 700) gives 40 +
  // 0.5 * 660 = 370. Narrowing to float can round up to 1, so high itself can come out.
  const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
  return low + static_cast<float>(unit) * (high - low);
}

engine::Vec2 Monkey::anywhere() {
  // Braces evaluate left to right, so x takes the first draw and y the second; as ordinary
  // function arguments the order would be up to the compiler and a seed could play differently.
  return {between(0, kScreen.width), between(0, kScreen.height)};
}

void Monkey::touch(engine::TouchPhase phase, int id, engine::Vec2 point) {
  engine::Director::instance().dispatchTouch(phase, id, point);
}

Monkey::Action Monkey::pickAction(bool inRun) {
  struct Weighted {
    Action action;
    int onMenus;
    int inRun;
  };
  static constexpr std::array<Weighted, 8> kWeights{{
      {Action::Press, 46, 5},
      {Action::Tap, 10, 22},
      {Action::Flick, 10, 38},
      {Action::Drag, 5, 6},
      {Action::TwoFingers, 5, 10},
      {Action::Wait, 20, 15},
      {Action::Background, 2, 2},
      {Action::PauseKey, 2, 2},
  }};
  int total = 0;
  for (const Weighted& w : kWeights) total += inRun ? w.inRun : w.onMenus;
  int roll = below(total);
  for (const Weighted& w : kWeights) {
    // The roll walks down the table until it drops below zero. A roll of 50 on menus goes 50 - 46
    // = 4, then 4 - 10 = -6, which is Tap; in a run it goes 45, 23, -15, which is Flick.
    roll -= inRun ? w.inRun : w.onMenus;
    if (roll < 0) return w.action;
  }
  return Action::Wait;
}

std::string Monkey::step() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  // Plain pointers: press() has to choose from them before any touch or frame, since either may
  // free a widget.
  const std::vector<engine::Widget*> widgets =
      scene ? engine::pressableWidgets(*scene) : std::vector<engine::Widget*>{};
  const std::string seen = look(widgets);
  // Panels read SCENEGame/pause or SCENEGame/result, match neither test and so get the menu
  // weights.
  const bool inRun = seen.starts_with("SCENEGame ") || seen == "SCENEGame";

  std::string done;
  if (seen == lastLook_ && framesSinceChange_ >= kStuckFrames) {
    done = "stuck: " + press(widgets, true);
    ++escapes_;
    ++escapesWithoutChange_;
    // The next escape needs another full kStuckFrames on the same look, while
    // escapesWithoutChange_ goes on counting until the look differs.
    framesSinceChange_ = 0;
  } else {
    switch (pickAction(inRun)) {
      case Action::Press:
        done = press(widgets, false);
        break;
      case Action::Tap:
        done = tap();
        break;
      case Action::Flick:
        done = flick();
        break;
      case Action::Drag:
        done = drag();
        break;
      case Action::TwoFingers:
        done = twoFingers();
        break;
      case Action::Wait: {
        const int frames = 6 + below(4 * kFramesPerSecond);
        runFrames_(frames);
        done = "wait " + std::to_string(frames);
        break;
      }
      case Action::Background:
        done = background();
        break;
      case Action::PauseKey:
        application_.applicationPauseKeyPressed();
        done = "pause key";
        break;
    }
  }
  // Whatever was done, a few frames for the screen to answer.
  const int settle = below(20);
  const int ran = runFrames_(settle);
  // The look was taken before the action, so a change this step brought about is noticed at the
  // next one.
  if (seen != lastLook_) {
    lastLook_ = seen;
    framesSinceChange_ = 0;
    escapesWithoutChange_ = 0;
  }
  framesSinceChange_ += ran;
  return done;
}

std::string Monkey::press(const std::vector<engine::Widget*>& widgets, bool escaping) {
  std::vector<engine::Widget*> choice;
  for (engine::Widget* widget : widgets) {
    const std::string& name = widget->getName();
    if (escaping) {
      if (listed(name, kWayOut)) choice.push_back(widget);
    } else {
      // Buttons towards a run count five times.
      const int weight = listed(name, kTowardsRun) ? 5 : 1;
      // Repeating the pointer gives the weight: with btnBack and btnEasy on show the list has six
      // entries, and btnEasy is drawn five times in six.
      choice.insert(choice.end(), static_cast<std::size_t>(weight), widget);
    }
  }
  if (choice.empty()) {
    if (escaping) {
      // With no known exit on show, an escape tries the pause key instead of a random tap.
      application_.applicationPauseKeyPressed();
      return "pause key (no way out)";
    }
    return tap();
  }
  engine::Widget* widget = choice[static_cast<std::size_t>(below(static_cast<int>(choice.size())))];
  // The centre is taken once, before the touch begins, so both touches land on the same point even
  // if the widget moves or goes away in between.
  const engine::Rect box = widget->getWorldBoundingBox();
  const engine::Vec2 centre{box.midX(), box.midY()};
  const std::string name = widget->getName();  // the press may free the widget
  ++presses_[name];
  touch(engine::TouchPhase::Began, 0, centre);
  runFrames_(1 + below(6));
  touch(engine::TouchPhase::Ended, 0, centre);
  return "press " + name + " at " + describe(centre);
}

std::string Monkey::tap() {
  const engine::Vec2 point = anywhere();
  touch(engine::TouchPhase::Began, 0, point);
  runFrames_(1 + below(4));
  touch(engine::TouchPhase::Ended, 0, point);
  return "tap " + describe(point);
}

std::string Monkey::flick() {
  const engine::Vec2 from = anywhere();
  const float angle = between(0, 2 * std::numbers::pi_v<float>);
  const float length = between(40, 700);
  // The start lies on the screen, but the end may lie well outside it.
  const engine::Vec2 to = from + engine::Vec2{std::cos(angle), std::sin(angle)} * length;
  const int steps = 2 + below(7);
  touch(engine::TouchPhase::Began, 0, from);
  for (int i = 1; i <= steps; ++i) {
    runFrames_(1);
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // With 4 steps t is 0.25, 0.5, 0.75 and 1, so a flick of length 400 moves 100 a frame, and the
    // last move already stands where the finger lifts.
    touch(engine::TouchPhase::Moved, 0, from + (to - from) * t);
  }
  touch(engine::TouchPhase::Ended, 0, to);
  return "flick " + describe(from) + " -> " + describe(to);
}

std::string Monkey::drag() {
  engine::Vec2 at = anywhere();
  const engine::Vec2 from = at;
  const int steps = 30 + below(120);
  touch(engine::TouchPhase::Began, 0, at);
  for (int i = 0; i < steps; ++i) {
    runFrames_(1);
    // A wandering finger that may leave the screen, as real ones do at its edge.
    at = at + engine::Vec2{between(-40, 40), between(-40, 40)};
    touch(engine::TouchPhase::Moved, 0, at);
  }
  const bool cancelled = below(8) == 0;
  touch(cancelled ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, 0, at);
  return std::string(cancelled ? "drag (cancelled) " : "drag ") + describe(from) + " -> " +
         describe(at) + " in " + std::to_string(steps);
}

std::string Monkey::twoFingers() {
  std::array<engine::Vec2, 2> at{anywhere(), anywhere()};
  const int second = 1 + below(9);  // any other finger id the host may give
  const std::array<int, 2> ids{0, second};
  touch(engine::TouchPhase::Began, ids[0], at[0]);
  // This may be zero frames, so the second finger can land before a frame has run.
  runFrames_(below(3));
  touch(engine::TouchPhase::Began, ids[1], at[1]);
  const int steps = 1 + below(12);
  for (int i = 0; i < steps; ++i) {
    runFrames_(1);
    const std::size_t finger = static_cast<std::size_t>(below(2));
    at[finger] = at[finger] + engine::Vec2{between(-120, 120), between(-120, 120)};
    touch(engine::TouchPhase::Moved, ids[finger], at[finger]);
  }
  // Either finger may lift first; both may also go up in one event.
  const int order = below(3);
  // An order of 0 or 1 is the index of the finger that lifts first, and 1 - first is the other; 2
  // sends both lifts in a single dispatch.
  if (order == 2) {
    engine::Director::instance().dispatchTouches(
        engine::TouchPhase::Ended,
        {engine::TouchPoint{ids[0], at[0]}, engine::TouchPoint{ids[1], at[1]}});
  } else {
    const std::size_t first = static_cast<std::size_t>(order);
    touch(engine::TouchPhase::Ended, ids[first], at[first]);
    runFrames_(below(3));
    touch(engine::TouchPhase::Ended, ids[1 - first], at[1 - first]);
  }
  return "two fingers " + describe(at[0]) + " and " + describe(at[1]) + " (id " +
         std::to_string(second) + ")";
}

std::string Monkey::background() {
  application_.applicationDidEnterBackground();
  // The frames of the break do not run; now and then the break lasts into another day.
  runFrames_(1 + below(30));
  std::int64_t away = 0;
  if (below(4) == 0) {
    // At most 129,599 s, one second short of 36 hours, in about a quarter of the breaks.
    away = static_cast<std::int64_t>(below(36 * 3600));
    clockJump_ += away;
  }
  application_.applicationWillEnterForeground();
  return "background for " + std::to_string(away) + " s";
}

}  // namespace soak
