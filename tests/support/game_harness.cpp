/*
 * Gives each test a fresh game on the headless engine, and turns widget names into taps. SetUp
 * replaces the base's store-only services with ones that also record audio and host calls, then
 * drops the game's singletons; TearDown drops them again after the engine's own checks. A tap
 * looks the widget up, takes the middle of its world box and goes through the base's tap().
 */
#include "tests/support/game_harness.h"

#include <ctime>

#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/scene/director.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_search.h"

namespace testing_support {
namespace {

void resetGameSingletons() {
  pawsprint::Common::resetInstanceForTesting();
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  pawsprint::SoundBgm::resetInstanceForTesting();
  pawsprint::clearScreenRegistry();
}

}  // namespace

void GameHarness::SetUp() {
  HeadlessApp::SetUp();
  lendServices({.store = store, .audio = &audio, .bridge = &host});
  // Last, so that the player data is next loaded with this test's store already installed.
  resetGameSingletons();
}

void GameHarness::quietTitle() {
  // Call this after SetUp, whose reset would drop these values.
  auto& player = *pawsprint::CustomUserDefault::getInstance();
  player.mTimePlay = static_cast<int>(std::time(nullptr));
  player.mLoginBonusType = 1;
  pawsprint::Common::getInstance()->setClockForTesting([] { return std::time(nullptr); });
}

void GameHarness::TearDown() {
  HeadlessApp::TearDown();
  resetGameSingletons();
}

namespace {

// The scene's tree holds layers as well as widgets: search them all.
engine::Widget* findWidget(const engine::Node& node, const std::string& name) {
  // Depth first, each child before its own subtree: with duplicate names the first in tree order
  // wins. The starting node itself is not tested.
  for (const auto& child : node.getChildren()) {
    auto* widget = dynamic_cast<engine::Widget*>(child.get());
    if (widget != nullptr && widget->getName() == name) {
      return widget;
    }
    if (engine::Widget* found = findWidget(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

engine::Widget& GameHarness::widget(const engine::Node& root, std::string_view name) {
  engine::Widget* found = engine::findWidgetByName(root, name);
  if (!found) {
    ADD_FAILURE() << "no widget " << name;
    // ADD_FAILURE lets the test run on, so the reference needs something to refer to; one shared
    // widget serves every miss.
    static auto placeholder = engine::Widget::create();
    return *placeholder;
  }
  return *found;
}

void GameHarness::tapWidget(const engine::Node& root, std::string_view name) {
  const engine::Rect box = widget(root, name).getWorldBoundingBox();
  tap({box.midX(), box.midY()});
}

void GameHarness::tapWidget(const std::string& name) {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  // A failed ASSERT leaves only this method; the calling test goes on without the tap.
  ASSERT_NE(scene, nullptr);
  engine::Widget* widget = findWidget(*scene, name);
  ASSERT_NE(widget, nullptr) << name;
  const engine::Rect box = widget->getWorldBoundingBox();
  tap({box.midX(), box.midY()});
}

}  // namespace testing_support
