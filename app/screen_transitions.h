// What every screen does alike: its frame bands and the curtain that sweeps in when it is left and
// out when it opens. Each screen calls these with its own entry of
// the screen table, so one implementation serves all eight.
#pragma once

#include <functional>
#include <memory>

#include "app/screen_table.h"
#include "engine/platform/view.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen_border.h"

namespace pawsprint {

/// Seconds the curtains take: the move, and the wait once the closing one covers the screen.
inline constexpr double kCurtainMoveSeconds = 0.3;
inline constexpr double kCurtainHoldSeconds = 0.3;

/// Height of the frame band picture: screens lay their content out from this height up.
inline constexpr float kFrameBandHeight = 192;

/// The band every screen lays its content out in, centred in the design area between the frame
/// bands: 16:9, so that a 16:9 screen shows it exactly.
inline constexpr engine::Size kContentBandSize{2048, 1152};

/// Fits the view so that every screen shape shows the content band whole, and borders the sides
/// of screens wider than it with the frame band's picture.
void keepContentBandOnScreen(engine::View& view, engine::ScreenBorder& border);

/// Adds the two frame bands (top upright at (1024, 1440), bottom turned at (1024, 96)).
/// Returns the top and bottom band.
std::pair<engine::Node*, engine::Node*> addFrameBands(engine::Node& screenLayer, Screen screen);

/// The opening curtain: covers the screen, then slides away to the left in 0.3 s and calls
/// `animendPushViewEnd`.
void runOpeningCurtain(engine::Node& screenLayer, Screen screen,
                       std::function<void()> animendPushViewEnd);
/// Removes the opening curtain (with cleanup).
void removeOpeningCurtain(engine::Node& screenLayer, Screen screen);

/// The closing curtain: slides in from the right in 0.3 s, waits 0.3 s with the screen covered
/// and calls `animendPushViewStart`.
void runClosingCurtain(engine::Node& screenLayer, Screen screen,
                       std::function<void()> animendPushViewStart);
/// Removes the closing curtain (with cleanup).
void removeClosingCurtain(engine::Node& screenLayer, Screen screen);
/// The closing curtain where it ends, covering the screen (a screen waiting to open).
void addClosedCurtain(engine::Node& screenLayer, Screen screen);

/// The layer factory of every screen: makes the layer and runs its init(); nullptr on failure.
template <typename ScreenLayer>
std::shared_ptr<ScreenLayer> createScreenLayer() {
  auto layer = std::make_shared<ScreenLayer>();
  if (!layer->init()) {
    return nullptr;
  }
  return layer;
}

/// A new scene holding one freshly made screen layer as its only child.
template <typename ScreenLayer>
std::shared_ptr<engine::Scene> createScreenScene() {
  auto scene = engine::Scene::create();
  if (auto layer = createScreenLayer<ScreenLayer>()) {
    scene->addChild(std::move(layer));
  }
  return scene;
}

/// Replaces the running scene with a fresh scene of `ScreenLayer`, from the next frame on.
void replaceScreen(std::shared_ptr<engine::Scene> next);

}  // namespace pawsprint
