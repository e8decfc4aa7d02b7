// The story menu: its children, the chapters its trophies unlock, and its two ways out.
#include <array>
#include <string>

#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"
#include "tests/story/story_fixture.h"

namespace story_testing {
namespace {

using pawsprint::SCENEStory;
using pawsprint::Screen;

// Opens the story menu with a chosen set of trophies, taps its buttons and follows which screen
// opens and when. Trophies 4 to 7 unlock chapters 1 to 4, and the menu takes them in when it
// opens, so tests set them first. A chapter tap stores the chapter number that the comic screen
// then shows. Either way out disables the buttons, so the first accepted tap decides where the
// player goes.
constexpr const char* kKettei = "data/sound/SeKettei.wav";
// In chapter order, so chapter n is at index n - 1.
constexpr std::array<const char*, 4> kChapterButtons = {"btnStory01", "btnStory02", "btnStory03",
                                                        "btnStory04"};

using StoryMenu = StoryTest;

TEST_F(StoryMenu, HoldsItsLayoutBandsAndCurtainAndShowsTheLifetimeDistance) {
  pawsprint::CustomUserDefault::getInstance()->mTotalScore = 1234567;
  SCENEStory& menu = openMenu();
  EXPECT_EQ(menu.getName(), "SCENEStory");
  // Pairs of tag and draw order. Tag 12 is the opening curtain, which is gone once its time has
  // passed.
  const std::array<std::array<int, 2>, 4> children = {{{2, 2}, {13, 9}, {14, 10}, {12, 8}}};
  for (const auto& [tag, z] : children) {
    const engine::Node* child = menu.getChildByTag(tag);
    ASSERT_NE(child, nullptr) << "tag " << tag;
    EXPECT_EQ(child->getLocalZOrder(), z) << "tag " << tag;
  }
  EXPECT_EQ(menu.getChildByTag(2)->getPosition(), (engine::Vec2{0, 192}));
  EXPECT_EQ(menu.getChildByTag(14)->getRotation(), 180);
  const auto* meter = engine::findWidgetByName<engine::DigitLabel>(menu, "dlabMeter");
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(meter->getString(), "1234567");

  advance(kCurtainSeconds);
  EXPECT_EQ(menu.getChildByTag(12), nullptr);
}

TEST_F(StoryMenu, ChaptersOpenOnlyWithTheirDistanceTrophies) {
  struct Case {
    std::initializer_list<int> trophies;
    std::array<bool, 4> opens;
  };
  // Each chapter depends on its own trophy alone, number chapter + 3: trophies 4 and 6 open
  // chapters 1 and 3 while 2 stays shut. As the sets follow one another, earnTrophies() has to
  // replace the earlier set, not add to it.
  const Case cases[] = {
      {{}, {false, false, false, false}},
      {{4, 6}, {true, false, true, false}},
      {{5, 7}, {false, true, false, true}},
      {{0, 1, 2, 3, 8}, {false, false, false, false}},  // other trophies open nothing
      {{4, 5, 6, 7}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    for (int chapter = 1; chapter <= 4; ++chapter) {
      SCOPED_TRACE("chapter " + std::to_string(chapter));
      earnTrophies(c.trophies);
      // Reset so that a chapter stored by an earlier round cannot pass for this one's. A locked
      // chapter must leave the 0 in place.
      pawsprint::Common::getInstance()->mStoryChapter = 0;
      screensOpened.clear();
      openMenu();
      advance(kCurtainSeconds);
      audio.clearCalls();
      tapWidget(*runningLayer<SCENEStory>(), kChapterButtons[chapter - 1]);
      advance(0.5);
      const bool opens = c.opens[static_cast<std::size_t>(chapter - 1)];
      EXPECT_EQ(screensOpened[Screen::Story2], opens ? 1 : 0);
      EXPECT_EQ(effectsPlayed(kKettei), opens ? 1 : 0);
      EXPECT_EQ(pawsprint::Common::getInstance()->mStoryChapter, opens ? chapter : 0);
    }
  }
}

TEST_F(StoryMenu, WithNoDistanceTrophyOnlyBackWorks) {
  earnTrophies({});
  SCENEStory& menu = openMenu();
  advance(kCurtainSeconds);
  for (const char* name : kChapterButtons) {
    tapWidget(menu, name);
  }
  // Longer than either way out takes, so a screen opened late would have shown up by now.
  advance(1);
  EXPECT_EQ(menu.getChildByTag(11), nullptr) << "no curtain started";
  EXPECT_EQ(effectsPlayed(kKettei), 0);

  tapWidget(menu, "btnBack");
  EXPECT_EQ(effectsPlayed(kKettei), 1);
  advance(0.6);
  EXPECT_EQ(screensOpened[Screen::Main], 1);
}

TEST_F(StoryMenu, AChapterDisablesEveryButtonAndOpensItsPagesAfterOnlyTheCurtainsMove) {
  earnTrophies({4, 5, 6, 7});
  SCENEStory& menu = openMenu();
  advance(kCurtainSeconds);
  tapWidget(menu, "btnStory02");
  EXPECT_EQ(menu.mChosenChapterTag, 8);
  for (const engine::Widget* button : menu.mBtnStory) {
    EXPECT_FALSE(button->isEnabled());
  }
  tapWidget(menu, "btnStory03");  // too late: nothing else opens
  tapWidget(menu, "btnBack");     // two taps: two frames of the curtain's move have passed
  // With the two frames already used by the later taps, this stops two frames short of the
  // curtain's full time. The comic opens within the next two, with none of the extra wait that
  // Back has.
  advance(kCurtainSeconds - 4 * testing_support::kFrame);
  EXPECT_EQ(screensOpened[Screen::Story2], 0);
  frames(2);
  EXPECT_EQ(screensOpened[Screen::Story2], 1);
  EXPECT_EQ(pawsprint::Common::getInstance()->mStoryChapter, 2);
  // The new screen has been asked for; one more frame makes it the running one.
  frames(1);
  auto* comic = runningLayer<pawsprint::SCENEStory2>();
  ASSERT_NE(comic, nullptr);
  EXPECT_EQ(comic->mChapter, 2);
  // Back takes 0.6 s to leave, so if its tap had been accepted, the title would have opened by
  // now.
  advance(1);
  EXPECT_EQ(screensOpened[Screen::Main], 0);
}

TEST_F(StoryMenu, BackLeavesAfterTheCurtainAndItsWaitAndTheTitleSkipsItsOpening) {
  earnTrophies({4});
  // Set to true so that the false seen after leaving must come from the Back button's way out.
  pawsprint::Common::getInstance()->mTitleOpening = true;
  SCENEStory& menu = openMenu();
  advance(kCurtainSeconds);
  tapWidget(menu, "btnBack");
  tapWidget(menu, "btnStory01");  // the menu is being left
  advance(0.6 - 2 * testing_support::kFrame);
  EXPECT_EQ(screensOpened[Screen::Main], 0);
  frames(2);
  EXPECT_EQ(screensOpened[Screen::Main], 1);
  EXPECT_FALSE(pawsprint::Common::getInstance()->mTitleOpening);
  advance(1);
  EXPECT_EQ(screensOpened[Screen::Story2], 0);
}

TEST_F(StoryMenu, ATrophyEarnedWhileTheMenuIsOpenShowsTheNextTime) {
  earnTrophies({});
  openMenu();
  advance(kCurtainSeconds);
  // The open menu keeps the locks it was built with, so this tap does nothing until openMenu()
  // runs again below.
  earnTrophies({4});
  tapWidget(*runningLayer<SCENEStory>(), "btnStory01");
  advance(0.5);
  EXPECT_EQ(screensOpened[Screen::Story2], 0);

  openMenu();
  advance(kCurtainSeconds);
  tapWidget(*runningLayer<SCENEStory>(), "btnStory01");
  advance(0.5);
  EXPECT_EQ(screensOpened[Screen::Story2], 1);
}

TEST_F(StoryMenu, WithoutATitleToReturnToTheMenuOpensAgain) {
  earnTrophies({4});
  SCENEStory& menu = openMenu();
  advance(kCurtainSeconds);
  // With no screen registered, Back has no title to open.
  pawsprint::clearScreenRegistry();
  tapWidget(menu, "btnBack");
  // 0.6 s for leaving, then the curtain's time for the menu opening again.
  advance(0.6 + kCurtainSeconds);
  // The same menu object is still running, so its buttons have to be enabled again. They follow
  // the trophies: trophy 4 brings back chapter 1 while chapter 2 stays locked.
  EXPECT_EQ(runningLayer<SCENEStory>(), &menu);
  EXPECT_EQ(menu.getChildByTag(11), nullptr);
  EXPECT_EQ(menu.getChildByTag(12), nullptr) << "the opening curtain has been and gone";
  EXPECT_TRUE(menu.mBtnBack->isEnabled());
  EXPECT_TRUE(menu.mBtnStory[0]->isEnabled());
  EXPECT_FALSE(menu.mBtnStory[1]->isEnabled());
}

}  // namespace
}  // namespace story_testing
