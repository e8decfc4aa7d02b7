// The trophy award popups on every screen that shows them, in both languages, reached the way a
// player reaches them (a run that ends, the secret switched on, the purchase that completes a
// set): they show in their screen's band, and neither the band nor a popup sliding through it
// ever lies over a button or a number of the screen. With PAWSPRINT_SCREENSHOT_DIR set, the
// screens are saved there too (for the documentation).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/game_screens.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/scene/director.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/pressable.h"
#include "game/scene_game.h"
#include "menu/scene_main.h"
#include "menu/shop/scene_shop.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"
#include "trophy/trophy_award_popup.h"

namespace {

struct AwardScreen {
  const char* name;
  std::function<std::shared_ptr<engine::Scene>()> makeScene;
  std::vector<const char*> taps;  // pressed in order, as a finger would
};

std::shared_ptr<engine::Scene> secretTitleScene() {
  pawsprint::Common::getInstance()->mTitleOpening = false;
  return pawsprint::SCENEMain::createScene();
}

std::shared_ptr<engine::Scene> shopWithSixCats() {
  auto& player = *pawsprint::CustomUserDefault::getInstance();
  for (int cat = 1; cat <= 6; ++cat) player.setBuyChara(true, cat);
  player.mCurrentCatfood = 220000;
  return pawsprint::SCENEShop::createScene();
}

std::ostream& operator<<(std::ostream& out, const AwardScreen& screen) {
  return out << screen.name;
}

const AwardScreen kAwardScreens[] = {
    {"result", pawsprint::SCENEGame::createScene, {}},
    {"secret", secretTitleScene, {"btnGameStart", "btnGameModeOn", "btnSecret", "btnPopupYes"}},
    {"shop", shopWithSixCats, {"btnNext", "btnHachiware", "btnItemBuy", "btnPopupYes"}},
};

class AwardBand : public testing_support::GameHarness,
                  public testing::WithParamInterface<std::tuple<AwardScreen, bool>> {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    pawsprint::registerGameScreens();
    quietTitle();
  }

  static engine::Node& screen() {
    return *engine::Director::instance().getRunningScene()->getChildren().front();
  }

  static const pawsprint::TrophyGetBand* band() {
    const engine::Node* found = nullptr;
    std::function<void(const engine::Node&)> search = [&](const engine::Node& node) {
      if (node.getName() == "trophyGetBand") found = &node;
      for (const auto& child : node.getChildren()) search(*child);
    };
    search(screen());
    return dynamic_cast<const pawsprint::TrophyGetBand*>(found);
  }

  // What the popups must leave uncovered: every widget a finger can press and every number shown.
  static std::vector<const engine::Widget*> keptClear(engine::Node& root) {
    std::vector<const engine::Widget*> kept;
    for (const auto& target : engine::FocusNavigator::targetsInReach(root)) {
      kept.push_back(target.widget);
    }
    std::function<void(const engine::Node&)> numbers = [&](const engine::Node& node) {
      if (!node.isVisible() || node.getName() == "trophyGetBand") return;
      if (const auto* label = dynamic_cast<const engine::DigitLabel*>(&node);
          label && !label->getString().empty() && label->getOpacity() > 0) {
        kept.push_back(label);
      }
      for (const auto& child : node.getChildren()) numbers(*child);
    };
    numbers(root);
    return kept;
  }
};

TEST_P(AwardBand, PopupsShowInTheBandOverNoButtonOrNumber) {
  const auto& [shown, japanese] = GetParam();
  pawsprint::Common::getInstance()->mLanguageJp = japanese;
  engine::Director::instance().runWithScene(shown.makeScene());
  advance(0.6);
  for (const char* name : shown.taps) {
    const engine::Widget* widget = engine::pressable(screen(), name);
    ASSERT_NE(widget, nullptr) << name;
    const engine::Rect box = widget->getWorldBoundingBox();
    tap({box.midX(), box.midY()});
    advance(0.6);
  }
  // A run with no input ends by itself, and its result brings the first run's trophy.
  for (int frame = 0; !band() && frame < 60 * 120; ++frame) frames(1);
  ASSERT_NE(band(), nullptr) << "no award came";
  ASSERT_FALSE(band()->getChildren().empty());
  const engine::Rect area = band()->getWorldBoundingBox();

  // Through the slide in and the rest, every few frames, the band (the popups draw clipped to it)
  // is clear of every button and number.
  std::set<std::string> covered;
  for (int frame = 0; frame < 60 * 3; frame += 6) {
    for (const engine::Widget* kept : keptClear(screen())) {
      const engine::Rect overlap = engine::intersection(area, kept->getWorldBoundingBox());
      if (overlap.size.width > 0 && overlap.size.height > 0) covered.insert(kept->getName());
    }
    if (frame == 60) {
      testing_support::drawOffscreen(std::string("award-") + shown.name +
                                     (japanese ? "-ja" : "-en") + ".png");
    }
    frames(6);
  }
  EXPECT_EQ(covered, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, AwardBand,
                         testing::Combine(testing::ValuesIn(kAwardScreens), testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_ja" : "_en");
                         });

}  // namespace
