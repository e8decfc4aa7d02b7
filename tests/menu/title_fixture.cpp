#include "tests/menu/title_fixture.h"

#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/scene/director.h"
#include "engine/ui/widget_search.h"

namespace menu_testing {

// std::tm counts years from 1900 and months from 0, so 2026-12-5 is stored as 126, 11, 5. A
// tm_isdst of -1 leaves it to mktime to find out whether daylight saving time applies.
std::time_t localNoon(int year, int month, int day) {
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = 12;
  date.tm_isdst = -1;
  return std::mktime(&date);
}

void TitleTest::SetUp() {
  GameHarness::SetUp();
  setToday(2026, 12, 5);
  for (pawsprint::Screen screen :
       {pawsprint::Screen::Game, pawsprint::Screen::Tutorial, pawsprint::Screen::Shop,
        pawsprint::Screen::Option, pawsprint::Screen::Story}) {
    pawsprint::registerScreen(screen, [this, screen] {
      ++screensOpened[screen];
      return engine::Scene::create();
    });
  }
}

void TitleTest::setToday(int year, int month, int day) {
  now_ = localNoon(year, month, day);
  // The callback reads `now_` at each call instead of holding a copy of the time.
  pawsprint::Common::getInstance()->setClockForTesting([this] { return now_; });
}

void TitleTest::loginBonusTakenToday() {
  auto& player = *pawsprint::CustomUserDefault::getInstance();
  // Takes the time from `now_`, so a test that changes the date calls setToday before this.
  player.mTimePlay = static_cast<int>(now_);
  player.mLoginBonusType = 1;
}

pawsprint::SCENEMain& TitleTest::openTitle(bool firstVisit) {
  pawsprint::Common::getInstance()->mTitleOpening = firstVisit;
  auto scene = pawsprint::SCENEMain::createScene();
  // Both raw pointers are taken here because `scene` is moved into the director below and is empty
  // from then on.
  titleScene_ = scene.get();
  title = dynamic_cast<pawsprint::SCENEMain*>(scene->getChildren().front().get());
  // Every visit arrives as the screens hand over: replaced at the start of a frame, which
  // already moves the opening curtain by one frame.
  engine::Director& director = engine::Director::instance();
  if (!director.getRunningScene()) {
    director.runWithScene(engine::Scene::create());
  }
  director.replaceScene(std::move(scene));
  frames(1);
  return *title;
}

pawsprint::SCENEMain& TitleTest::openTitleAndSettle(bool firstVisit) {
  openTitle(firstVisit);
  advance(kCurtainSeconds);
  return *title;
}

engine::Node* TitleTest::backgroundChild(int tag) const {
  return title->menuBg->getChildByTag(tag);
}

void TitleTest::tapPopupButton(int tag, std::string_view name) {
  engine::Node* popup = backgroundChild(tag);
  ASSERT_NE(popup, nullptr) << "no popup of tag " << tag;
  tapWidget(*popup, name);
}

void TitleTest::openEquipmentPanel() {
  tapWidget(*title->menuBg, "btnGameStart");
  advance(kSlideSeconds);
  frames(1);
}

void TitleTest::openDifficultyPanel() {
  openEquipmentPanel();
  tapWidget(*title->layoutEquip, "btnGameModeOn");
  // Two slide times, 2 * 0.3 = 0.6 s, where the equipment panel needs one.
  advance(2 * kSlideSeconds);
  frames(1);
}

int TitleTest::effectsPlayed(std::string_view path) const {
  int count = 0;
  for (const engine::AudioCall& call : audio.calls()) {
    // The && binds before the ?:, so a call adds 1 only if it both starts an effect and has
    // exactly this path.
    count += call.operation == engine::AudioOperation::PlayEffect && call.path == path ? 1 : 0;
  }
  return count;
}

bool TitleTest::onTitle() const {
  // Compares addresses only, so `titleScene_` is not dereferenced even when another scene has
  // taken over.
  return engine::Director::instance().getRunningScene() == titleScene_;
}

}  // namespace menu_testing
