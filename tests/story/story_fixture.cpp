/*
 * Drives the story menu and its chapters through real scene changes and touches. SetUp registers
 * scene builders that count how often a screen is opened; openMenu and openChapter then replace
 * the running scene and step one frame before they look up its layer. openChapter also keeps the
 * page layer in comic, which waitForPageButton and turnPage dereference, so it has to be called
 * before them.
 */
#include "tests/story/story_fixture.h"

#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/scene/director.h"
#include "engine/ui/widget_search.h"

namespace story_testing {
namespace {

// Runs an empty scene first when none is running, so that the new screen always comes in as a
// replacement.
void arrive(std::shared_ptr<engine::Scene> scene) {
  engine::Director& director = engine::Director::instance();
  if (!director.getRunningScene()) {
    director.runWithScene(engine::Scene::create());
  }
  director.replaceScene(std::move(scene));
}

}  // namespace

void StoryTest::SetUp() {
  // The base SetUp clears the screen registry, so the builders have to be registered after it.
  GameHarness::SetUp();
  pawsprint::registerScreen(pawsprint::Screen::Main, [this] {
    ++screensOpened[pawsprint::Screen::Main];
    return engine::Scene::create();
  });
  pawsprint::registerScreen(pawsprint::Screen::Story, [this] {
    ++screensOpened[pawsprint::Screen::Story];
    return pawsprint::SCENEStory::createScene();
  });
  pawsprint::registerScreen(pawsprint::Screen::Story2, [this] {
    ++screensOpened[pawsprint::Screen::Story2];
    return pawsprint::SCENEStory2::createScene();
  });
}

void StoryTest::earnTrophies(std::initializer_list<int> ids) {
  auto& flags = pawsprint::CustomUserDefault::getInstance()->mTrophyFlag;
  flags.fill(false);
  for (int id : ids) {
    flags[static_cast<std::size_t>(id)] = true;
  }
}

pawsprint::SCENEStory& StoryTest::openMenu() {
  arrive(pawsprint::SCENEStory::createScene());
  frames(1);
  return *runningLayer<pawsprint::SCENEStory>();
}

pawsprint::SCENEStory2& StoryTest::openChapter(int chapter) {
  // The chapter number travels through the shared Common instance, not as an argument, so it is
  // set before the scene is built.
  pawsprint::Common::getInstance()->mStoryChapter = chapter;
  arrive(pawsprint::SCENEStory2::createScene());
  frames(1);
  comic = runningLayer<pawsprint::SCENEStory2>();
  advance(kCurtainSeconds);
  return *comic;
}

// Hides both GameHarness overloads of this name inside StoryTest. A missing widget ends this
// helper without a tap, but the calling test goes on.
void StoryTest::tapWidget(const engine::Node& root, std::string_view name) {
  const engine::Widget* widget = engine::findWidgetByName(root, name);
  ASSERT_NE(widget, nullptr) << name;
  const engine::Rect box = widget->getWorldBoundingBox();
  tap({box.midX(), box.midY()});
}

void StoryTest::tapPage() {
  tap(kScreenMiddle);
}

double StoryTest::waitForPageButton() {
  int waited = 0;
  // The cap of 1200 frames, 20 seconds, ends the wait if the button stays disabled.
  while (!comic->mPageButton->isEnabled() && waited < 20 * 60) {
    frames(1);
    ++waited;
  }
  return waited * testing_support::kFrame;
}

double StoryTest::turnPage() {
  tapPage();
  return waitForPageButton();
}

int StoryTest::effectsPlayed(std::string_view path) const {
  int count = 0;
  for (const engine::AudioCall& call : audio.calls()) {
    if (call.operation == engine::AudioOperation::PlayEffect && call.path == path) {
      ++count;
    }
  }
  return count;
}

}  // namespace story_testing
