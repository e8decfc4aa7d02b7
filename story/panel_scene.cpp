/*
 * Turns a scene's start states and steps into engine actions, looking panels up by name below the
 * page. Each step becomes its own sequence of a delay, an optional sound and an optional change,
 * run on the step's panel or, without one, on the page. All delays start counting together, so
 * steps may overlap.
 */
#include "story/panel_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/core/log.h"

namespace pawsprint::story {
namespace {

std::unique_ptr<engine::TimedAction> withCurve(std::unique_ptr<engine::TimedAction> action,
                                               Curve curve) {
  switch (curve) {
    case Curve::CubicOut:
      return engine::easeCubicOut(std::move(action));
    case Curve::SineOut:
      return engine::easeSineOut(std::move(action));
    case Curve::Linear:
      break;
  }
  return action;
}

// What a step does to `panel`, as one action.
std::unique_ptr<engine::Action> changeAction(const SceneStep& step, engine::Node* panel) {
  switch (step.change) {
    case Change::Show:
      // The raw pointer holds because this action runs on the panel it captures.
      return engine::call([panel] { panel->setOpacity(255); });
    case Change::Hide:
      return engine::call([panel] { panel->setOpacity(0); });
    case Change::FadeIn:
      return engine::fadeIn(step.seconds);
    case Change::FadeOut:
      return engine::fadeOut(step.seconds);
    case Change::Move:
      return withCurve(engine::moveTo(step.seconds, step.to), step.curve);
    case Change::None:
      break;
  }
  // The caller leaves out steps with Change::None, so this null does not get into a sequence.
  return nullptr;
}

// Finds a scene's panels below its koma widget, logging those that are missing. It keeps a
// reference to the scene, which must outlive it.
class ScenePanels {
 public:
  ScenePanels(engine::Node& page, const PanelScene& scene)
      : scene_(scene), koma_(WidgetUtil::getChildByNameRecursion(&page, std::string(scene.koma))) {
    if (!koma_) {
      engine::log(engine::LogLevel::Warning, "story",
                  "scene " + std::string(scene.name) + ": the page has no panel " +
                      std::string(scene.koma));
    }
  }

  engine::Widget* find(std::string_view suffix) const {
    if (!koma_) {
      return nullptr;
    }
    // Panel names are the koma's name plus a suffix: with koma "k1" and suffix "_a" the widget
    // sought is "k1_a".
    const std::string name = std::string(scene_.koma) + std::string(suffix);
    engine::Widget* panel = WidgetUtil::getChildByNameRecursion(koma_, name);
    if (!panel) {
      engine::log(engine::LogLevel::Warning, "story",
                  "scene " + std::string(scene_.name) + ": no panel " + name);
    }
    return panel;
  }

 private:
  const PanelScene& scene_;
  engine::Widget* koma_;
};

}  // namespace

void startPanelScene(engine::Node& page, const PanelScene& scene, std::function<void()> finished) {
  const ScenePanels panels(page, scene);
  for (const StartState& start : scene.start) {
    if (engine::Widget* panel = panels.find(start.panel)) {
      // An entry does one thing or the other: the position of a transparent one is not applied.
      if (start.transparent) {
        panel->setOpacity(0);
      } else {
        panel->setPosition(start.position);
      }
    }
  }

  for (const SceneStep& step : scene.steps) {
    engine::Node* panel = step.panel.empty() ? nullptr : panels.find(step.panel);
    std::vector<std::unique_ptr<engine::Action>> timeline;
    // Times are not added up: steps at 0.5 and 2 seconds start 0.5 and 2 seconds from now, not 0.5
    // and 2.5.
    timeline.push_back(engine::delay(step.time));
    if (!step.sound.empty()) {
      // The callback keeps its own copy of the sound, as it runs after this loop has ended.
      timeline.push_back(engine::call([sound = step.sound] { sound.play(); }));
    }
    if (panel && step.change != Change::None) {
      timeline.push_back(changeAction(step, panel));
    }
    // Steps run on their own panel, so removing the page stops them with it.
    (panel ? *panel : page).runAction(engine::sequence(std::move(timeline)));
  }

  // Run on the page rather than on a panel, so the end comes even when the layout lacks panels.
  page.runAction(engine::sequence(engine::delay(scene.endTime), engine::call(std::move(finished))));
}

}  // namespace pawsprint::story
