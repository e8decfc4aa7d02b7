/*
 * Runs the shop and option screens under test and lets the tests observe them. SetUp replaces the
 * title with an empty scene that counts its openings, so leaving a screen can be checked without
 * the real one. openScreen then hands over the scene and steps time until the curtain has cleared,
 * while the other helpers read positions, recorded sounds and the language.
 */
#include "tests/menu/shop/menu_screen_fixture.h"

#include "app/screen_registry.h"
#include "core/common.h"
#include "engine/scene/director.h"
#include "engine/ui/widget_search.h"

namespace menu_screen_testing {

void MenuScreenTest::SetUp() {
  GameHarness::SetUp();
  pawsprint::registerScreen(pawsprint::Screen::Main, [this] {
    ++titlesOpened;
    return engine::Scene::create();
  });
}

engine::Node& MenuScreenTest::openScreen(std::shared_ptr<engine::Scene> scene) {
  // Taken before the scene is moved away; the reference stays good as long as the scene keeps this
  // child. The scene must already have one.
  engine::Node& layer = *scene->getChildren().front();
  engine::Director& director = engine::Director::instance();
  // Gives replaceScene a running scene to replace when this is the first screen of the test.
  if (!director.getRunningScene()) {
    director.runWithScene(engine::Scene::create());
  }
  director.replaceScene(std::move(scene));
  frames(1);
  advance(kCurtainSeconds);
  return layer;
}

engine::Vec2 MenuScreenTest::middleOf(const engine::Node& root, std::string_view name) {
  const engine::Rect box = widget(root, name).getWorldBoundingBox();
  return {box.midX(), box.midY()};
}

int MenuScreenTest::effectsPlayed(std::string_view path) const {
  int count = 0;
  for (const engine::AudioCall& call : audio.calls()) {
    count += call.operation == engine::AudioOperation::PlayEffect && call.path == path ? 1 : 0;
  }
  return count;
}

void MenuScreenTest::setJapanese(bool japanese) {
  pawsprint::Common::getInstance()->mLanguageJp = japanese;
}

}  // namespace menu_screen_testing
