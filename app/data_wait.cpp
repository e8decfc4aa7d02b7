/*
 * Holds a step back until named data parts have arrived: a poll scheduled on the given node checks
 * them, stretches a progress bar meanwhile, and clears both before it runs the step. Bar and poll
 * hang on that node under fixed names, which is how a later wait finds and replaces them. A screen
 * change uses the same wait on a curtained scene of its own, whose step puts the real scene in its
 * place.
 */
#include "app/data_wait.h"

#include <string>
#include <vector>

#include "app/screen_data.h"
#include "app/screen_transitions.h"
#include "engine/core/data_parts.h"
#include "engine/core/log.h"
#include "engine/scene/layer_color.h"

namespace pawsprint {
namespace {

constexpr std::string_view kPollKey = "waitForData";
// A bar across the lower middle of the content band, above the bottom frame band.
constexpr float kBarWidth = 1000;
constexpr float kBarHeight = 28;
constexpr float kBarBorder = 6;
constexpr engine::Vec2 kBarPosition{524, 300};
constexpr int kBarZ = 10000;  // over everything of the screen
constexpr engine::Color4 kTrackColor{0, 0, 0, 170};
constexpr engine::Color4 kFillColor{255, 210, 74, 255};
constexpr std::string_view kFillName = "dataWaitFill";

void addProgressBar(engine::Node& layer) {
  // The track is wider by the border on each side, 1012 by 40 at 518, 294, so the fill at 6, 6
  // inside it starts at kBarPosition.
  auto track = engine::LayerColor::create(kTrackColor, kBarWidth + 2 * kBarBorder,
                                          kBarHeight + 2 * kBarBorder);
  track->setPosition(kBarPosition.x - kBarBorder, kBarPosition.y - kBarBorder);
  auto fill = engine::LayerColor::create(kFillColor, kBarWidth, kBarHeight);
  fill->setPosition(kBarBorder, kBarBorder);
  fill->setScaleX(0);
  track->addChild(std::move(fill), 0, std::string(kFillName));
  layer.addChild(std::move(track), kBarZ, std::string(kDataWaitName));
}

std::string namesOf(std::span<const std::string_view> parts) {
  std::string names;
  for (const std::string_view part : parts) {
    names.append(names.empty() ? "" : ", ").append(part);
  }
  return names;
}

}  // namespace

void whenDataInPlace(engine::Node& layer, std::span<const std::string_view> parts,
                     std::function<void()> then) {
  // Cleared before the check, so a new wait drops the earlier one's step even when its own parts
  // are already in place.
  layer.unschedule(kPollKey);
  layer.removeChildByName(kDataWaitName);
  if (engine::dataPartsInPlace(parts)) {
    then();
    return;
  }
  engine::log(engine::LogLevel::Info, "data", "waiting for the data of " + namesOf(parts));
  addProgressBar(layer);
  // The list is copied because the caller's span may be gone by the next poll, but the views still
  // point at the caller's characters, which must outlive the wait.
  layer.schedule(
      [&layer, wanted = std::vector<std::string_view>(parts.begin(), parts.end()),
       then = std::move(then)](float) {
        if (!engine::dataPartsInPlace(wanted)) {
          if (engine::Node* bar = layer.getChildByName(kDataWaitName)) {
            if (engine::Node* fill = bar->getChildByName(kFillName)) {
              fill->setScaleX(engine::dataPartsProgress(wanted));
            }
          }
          return;
        }
        engine::log(engine::LogLevel::Info, "data", "the data of " + namesOf(wanted) + " is in");
        const std::function<void()> next = then;  // unscheduling drops this step's own copy
        // Poll and bar go before the step runs; a step that starts another wait on this layer
        // would otherwise lose its new ones.
        layer.unschedule(kPollKey);
        layer.removeChildByName(kDataWaitName);
        next();
      },
      std::string(kPollKey));
}

std::shared_ptr<engine::Scene> sceneWaitingForData(Screen screen, SceneFactory make) {
  auto scene = engine::Scene::create();
  auto layer = engine::Layer::create();
  layer->setName(std::string(kWaitingSceneName));
  addClosedCurtain(*layer, screen);
  addFrameBands(*layer, screen);
  whenDataInPlace(*layer, dataPartsOf(screen), [make = std::move(make)] {
    if (auto next = make()) {
      replaceScreen(std::move(next));
    }
  });
  scene->addChild(std::move(layer));
  return scene;
}

}  // namespace pawsprint
