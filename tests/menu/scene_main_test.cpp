// The title screen: construction, the title animation on the first visit only, leaving for the
// other screens behind the closing curtain, the ranking button and the trophy list.
#include "menu/scene_main.h"

#include <gtest/gtest.h>

#include "app/screen_registry.h"
#include "app/screen_table.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/core/files.h"
#include "engine/scene/director.h"
#include "tests/menu/title_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using menu_testing::kCurtainSeconds;
using pawsprint::SCENEMain;
using pawsprint::Screen;

using TitleScreen = menu_testing::TitleTest;

// The login bonus is marked as taken first, so openTitle shows the plain screen without a bonus
// popup among the background's children.
TEST_F(TitleScreen, HoldsItsBackgroundBandsAndLayoutsAtTheirPlaces) {
  loginBonusTakenToday();
  openTitle();
  EXPECT_EQ(title->getName(), "SCENEMain");
  struct Child {
    const engine::Node* parent;
    int tag;
    int z;
  };
  // Each row names the parent to search, the child's tag and the z order it must have. Tags and z
  // orders are separate numbers: tag 29 sits at z 11, while under menuBg the two happen to be
  // equal.
  const Child children[] = {
      {title, 1, 1},         {title, 29, 11},       {title, 30, 12},       {title->menuBg, 2, 2},
      {title->menuBg, 3, 3}, {title->menuBg, 4, 4}, {title->menuBg, 5, 5},
  };
  for (const Child& child : children) {
    const engine::Node* node = child.parent->getChildByTag(child.tag);
    ASSERT_NE(node, nullptr) << "tag " << child.tag;
    EXPECT_EQ(node->getLocalZOrder(), child.z) << "tag " << child.tag;
  }
  EXPECT_EQ(title->menuBg->getPosition(), (engine::Vec2{1024, 768}));
  EXPECT_EQ(title->getChildByTag(30)->getRotation(), 180);
  // The member must point at the very node in the tree, because the tests reach the layout by
  // either way.
  EXPECT_EQ(backgroundChild(SCENEMain::kTagObject), title->layoutObject);
  EXPECT_FALSE(title->layoutDifficult->isVisible());
  EXPECT_FALSE(title->layoutEquip->isVisible());
  EXPECT_TRUE(backgroundChild(SCENEMain::kTagModeSelect)->isVisible());
  EXPECT_TRUE(title->layoutObject->isVisible());
  EXPECT_EQ(title->getChildByTag(28)->getLocalZOrder(), 10);  // the opening curtain
  EXPECT_EQ(audio.musicPath(), "data/bgm/BgmMain.mp3");
  EXPECT_TRUE(audio.isPreloaded("data/sound/SeRunStart.wav"));
}

// Follows the first visit along its timeline: the curtain goes, the cats reach their places while
// the logo still drops, and 1.2 s after the curtain the menu, the sound and the login bonus arrive
// together. Each stage also checks that the later ones have not begun.
TEST_F(TitleScreen, FirstVisitAnimatesAndOnlyThenShowsTheMenuAndTheLoginBonus) {
  openTitle(true);  // the first launch: the login bonus is due
  engine::Node* menu = backgroundChild(SCENEMain::kTagModeSelect);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_FALSE(title->layoutObject->isVisible());

  advance(kCurtainSeconds);
  ASSERT_EQ(title->getChildByTag(28), nullptr);
  EXPECT_TRUE(title->layoutObject->isVisible());
  const engine::Widget& rightCat = widget(*title->layoutObject, "Neko01");
  const engine::Widget& leftCat = widget(*title->layoutObject, "Neko02");
  const engine::Widget& logo = widget(*title->layoutObject, "Title");
  // The cat's right edge must lie on the screen's left edge, x = 0, give or take one unit for the
  // frame that has already moved it.
  EXPECT_GE(leftCat.getWorldBoundingBox().maxX(), -1);  // still off the left edge
  EXPECT_LE(leftCat.getWorldBoundingBox().maxX(), 1);
  EXPECT_GT(rightCat.getWorldBoundingBox().minX(), 2000);
  EXPECT_TRUE(audio.isPreloaded("data/sound/SePeya.wav"));

  advance(1.1);  // the logo is still dropping
  // Both cats already stand at their final places here, so what still holds back the menu, the
  // bonus and the sound is the logo.
  EXPECT_EQ(rightCat.getPosition(), (engine::Vec2{2048, 0}));
  EXPECT_EQ(leftCat.getPosition(), (engine::Vec2{0, 0}));
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  EXPECT_EQ(audio.playingCount("data/sound/SePeya.wav"), 0u);

  // The last tenth brings the logo to rest, and everything that waited for it must happen within
  // this short step.
  advance(0.1);
  EXPECT_EQ(logo.getPosition(), (engine::Vec2{1024, 750}));
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(audio.playingCount("data/sound/SePeya.wav"), 1u);
  EXPECT_NE(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  // The flag is cleared once the animation has run, so that the next title opens as a later visit.
  EXPECT_FALSE(pawsprint::Common::getInstance()->mTitleOpening);
}

// Login bonus and review popup both wait for the curtain on a later visit. On a first visit
// neither may show at that moment, since the title animation is still to come, and a requested
// review has to stay pending.
TEST_F(TitleScreen, LaterVisitsShowEverythingAtOnceAndTheBonusesWhenTheCurtainHasGone) {
  struct Case {
    bool reviewRequested;
    bool firstVisit;
    bool reviewShown;
  };
  // The third row is the one that keeps its request: true && !true would clear the flag in the
  // second row, but true && !false leaves it set here.
  const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "review " << c.reviewRequested << " first " << c.firstVisit);
    // Each pass sets up its own player state, as the passes share one player and an earlier one
    // may have shown the bonus.
    pawsprint::CustomUserDefault::getInstance()->mTimePlay = -1;  // a login bonus is due
    pawsprint::Common::getInstance()->mReviewPopupPending = c.reviewRequested;
    openTitle(c.firstVisit);
    EXPECT_EQ(title->layoutObject->isVisible(), !c.firstVisit);
    advance(kCurtainSeconds - 2.0 / 60);  // one frame before the curtain has gone
    EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
    frames(1);
    // Checked on both sides of a single frame, so a popup that comes early fails just as one that
    // comes late.
    EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupFishBonus) != nullptr, !c.firstVisit);
    EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupReview) != nullptr, c.reviewShown);
    EXPECT_EQ(pawsprint::Common::getInstance()->mReviewPopupPending,
              c.reviewRequested && !c.reviewShown);
  }
}

// The flag is raised before the screen is built, so finding it lowered shows that opening the
// title resets it.
TEST_F(TitleScreen, EveryVisitStartsInTheNormalVariant) {
  loginBonusTakenToday();
  pawsprint::Common::getInstance()->mSecretMode = true;
  openTitle();
  EXPECT_FALSE(pawsprint::Common::getInstance()->mSecretMode);
}

// Leaving: which button, where to, whether the music stops, the run's difficulty.
struct Leaving {
  // Name of the widget to tap; it also becomes the name of the test case, so two rows may not
  // share a button.
  const char* button;
  // True when the button lies on the difficulty panel, which has to be opened first; otherwise it
  // is looked up in the mode select menu.
  bool onDifficultyPanel;
  Screen screen;
  // Also decides which sound is expected: SeRunStart when the music stops, SeKettei when it plays
  // on.
  bool stopsMusic;
  // The value mDifficulty must have afterwards, or -1 when the button has to leave it alone.
  int difficulty;
};

class TitleLeaving : public menu_testing::TitleTest, public testing::WithParamInterface<Leaving> {};

// Walks through one departure: the press starts the sound, the blocker and the curtain at once,
// while saving and opening the next screen wait until the curtain has closed 0.6 s later.
TEST_P(TitleLeaving, ClosesTheCurtainBehindTheBlockerSavesAndOpensTheNextScreen) {
  const Leaving& leaving = GetParam();
  loginBonusTakenToday();
  // 7 is a value none of the buttons sets, so it shows whether mDifficulty was left alone: btnHard
  // must turn it into 2, btnShop must keep it at 7.
  pawsprint::Common::getInstance()->mDifficulty = 7;
  openTitleAndSettle();
  if (leaving.onDifficultyPanel) {
    openDifficultyPanel();
  }
  // The cast gives both branches the same type, so the conditional binds a reference to the node
  // itself.
  const engine::Node& panel = leaving.onDifficultyPanel
                                  ? static_cast<const engine::Node&>(*title->layoutDifficult)
                                  : *backgroundChild(SCENEMain::kTagModeSelect);
  // Cleared after the panel has opened, so that the sounds counted below come from the leaving
  // button alone.
  audio.clearCalls();
  const std::size_t flushes = store.flushCount();
  tapWidget(panel, leaving.button);
  EXPECT_EQ(audio.isMusicPlaying(), !leaving.stopsMusic);
  EXPECT_EQ(effectsPlayed("data/sound/SeRunStart.wav"), leaving.stopsMusic ? 1 : 0);
  EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), leaving.stopsMusic ? 0 : 1);
  ASSERT_NE(title->getChildByTag(31), nullptr);  // the touch blocker
  EXPECT_EQ(title->getChildByTag(27)->getLocalZOrder(), 9);

  // The tag of the transition under way; a second press that got through the blocker could
  // redirect it.
  const int tag = title->transitionTag;
  tapWidget(*backgroundChild(SCENEMain::kTagModeSelect), "btnOption");  // blocked; one frame
  EXPECT_EQ(title->transitionTag, tag);
  // 0.6 s is 36 frames at 60 per second. The blocked tap used one and these make 35, so nothing
  // may have been saved or opened yet.
  frames(34);  // 0.6 s after the press, less one frame
  EXPECT_TRUE(onTitle());
  EXPECT_NE(title->getChildByTag(31), nullptr);
  EXPECT_EQ(store.flushCount(), flushes);
  frames(1);  // the curtain covers the screen; the title lives until the next frame
  EXPECT_EQ(title->getChildByTag(31), nullptr);
  EXPECT_EQ(title->getChildByTag(27), nullptr);
  // Exactly one flush, made in the frame that closes the curtain, so progress is stored before the
  // next screen takes over.
  EXPECT_EQ(store.flushCount(), flushes + 1);
  EXPECT_EQ(screensOpened[leaving.screen], 1);
  // Looking up a screen that was not opened would add an entry with 0, so a wrong destination
  // fails here as well as above.
  EXPECT_EQ(screensOpened.size(), 1u);
  EXPECT_EQ(pawsprint::Common::getInstance()->mDifficulty,
            leaving.difficulty >= 0 ? leaving.difficulty : 7);
  frames(1);
  EXPECT_FALSE(onTitle());
}

INSTANTIATE_TEST_SUITE_P(Buttons, TitleLeaving,
                         testing::Values(Leaving{"btnShop", false, Screen::Shop, false, -1},
                                         Leaving{"btnOption", false, Screen::Option, false, -1},
                                         Leaving{"btnStory", false, Screen::Story, false, -1},
                                         Leaving{"btnEasy", true, Screen::Game, true, 0},
                                         Leaving{"btnNormal", true, Screen::Game, true, 1},
                                         Leaving{"btnHard", true, Screen::Game, true, 2},
                                         Leaving{"btnTutorial", true, Screen::Tutorial, true, -1}),
                         [](const testing::TestParamInfo<Leaving>& info) {
                           return std::string(info.param.button);
                         });

TEST_F(TitleScreen, AScreenThisBuildLacksOpensTheTitleAgain) {
  loginBonusTakenToday();
  // With no screens registered, the request for Game finds nothing to build and has to fall back
  // to the title.
  pawsprint::clearScreenRegistry();
  openTitleAndSettle();
  openDifficultyPanel();
  tapWidget(*title->layoutDifficult, "btnEasy");
  // Covers the closing curtain of the old title and then the opening curtain of the one that takes
  // its place.
  advance(0.6 + kCurtainSeconds);
  frames(1);
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(title->getChildByTag(31), nullptr);
  EXPECT_EQ(title->getChildByTag(28), nullptr);  // the opening curtain ran and went
  EXPECT_EQ(audio.musicPath(), "data/bgm/BgmMain.mp3");
  EXPECT_TRUE(audio.isMusicPlaying());
  tapWidget(*title->layoutDifficult, "btnBack");  // the panel still answers
  advance(0.7);
  EXPECT_TRUE(title->layoutEquip->isVisible());
}

// Boards 0 to 2 take mMaxMeter, 3 to 5 mMaxMeterSecret, 6 the total score, 7 the number of
// trophies and 8 the total catfood. A zero is left out, and the ranking opens even when nothing
// was sent.
TEST_F(TitleScreen, RankingSendsTheNonZeroRecordsInBoardOrderThenOpens) {
  struct Case {
    const char* what;
    bool records;
    bool trophy;
    std::vector<std::pair<int, int>> sent;
  };
  const Case cases[] = {
      {"nothing yet", false, false, {}},
      {"one trophy only", false, true, {{7, 1}}},
      {"every record",
       true,
       true,
       {{0, 11}, {1, 12}, {2, 13}, {3, 21}, {4, 22}, {5, 23}, {6, 500}, {7, 1}, {8, 999}}},
  };
  loginBonusTakenToday();
  // One title serves all the cases, which also shows that the button leaves it open and can be
  // pressed again.
  openTitleAndSettle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& player = *pawsprint::CustomUserDefault::getInstance();
    player.mMaxMeter = c.records ? std::array{11, 12, 13} : std::array{0, 0, 0};
    player.mMaxMeterSecret = c.records ? std::array{21, 22, 23} : std::array{0, 0, 0};
    player.mTotalScore = c.records ? 500 : 0;
    player.mTotalCatfood = c.records ? 999 : 0;
    player.mTrophyFlag.fill(false);
    // A single flag at index 3 must send {7, 1}: the count of trophies, not the index.
    player.mTrophyFlag[3] = c.trophy;
    host.clearCalls();
    audio.clearCalls();
    tapWidget(*backgroundChild(SCENEMain::kTagModeSelect), "btnRanking");
    std::vector<std::pair<int, int>> sent;
    for (const engine::HostCall& call : host.callsTo("sendRankingLobi")) {
      sent.emplace_back(std::get<int>(call.arguments.at(0)), std::get<int>(call.arguments.at(1)));
    }
    EXPECT_EQ(sent, c.sent);
    // Stops the case here if there were no calls, since back() on an empty list is undefined.
    ASSERT_FALSE(host.calls().empty());
    // Being the last call means that every record was sent before the ranking opened.
    EXPECT_EQ(host.calls().back().methodName, "showRankingLobi");
    EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 1);
  }
}

TEST_F(TitleScreen, TrophyListOpensOverTheMenuAndItsBackButtonClosesIt) {
  loginBonusTakenToday();
  openTitleAndSettle();
  tapWidget(*backgroundChild(SCENEMain::kTagModeSelect), "btnTrophy");
  engine::Node* list = backgroundChild(SCENEMain::kTagTrophyList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getLocalZOrder(), 8);
  EXPECT_TRUE(backgroundChild(SCENEMain::kTagModeSelect)->isVisible());
  // The list covers the menu: a tap where the shop button lies reaches nothing below.
  tapWidget(*backgroundChild(SCENEMain::kTagModeSelect), "btnShop");
  // Tag 27 is the closing curtain, so its absence proves that the shop button did not start a
  // departure.
  EXPECT_EQ(title->getChildByTag(27), nullptr);
  tapWidget(*list, "btnBack");
  // The list is looked up afresh by tag after this frame; the pointer taken above must not be used
  // once the list has closed.
  frames(1);
  EXPECT_EQ(backgroundChild(SCENEMain::kTagTrophyList), nullptr);
}

// Missing layouts and pictures must not stop the flow: the title finishes opening, pays the login
// bonus, lets the panels advance and reaches the game.
TEST_F(TitleScreen, WithEveryFileMissingItStillOpensPaysAndLeaves) {
  allowMissingAssets();
  testing_support::TempFolder empty{"pawsprint-title-empty"};
  // Set before the title is opened, because its files are looked up while it is built.
  engine::setDataDirectory(empty.path().string());
  openTitle(true);
  advance(2.0);  // no logo to drop: the menu and the login bonus follow the curtain at once
  EXPECT_FALSE(pawsprint::Common::getInstance()->mTitleOpening);
  EXPECT_EQ(pawsprint::CustomUserDefault::getInstance()->mCurrentCatfood, 100);
  // The panels' handlers find nothing to move and still lead on.
  title->btnactEquip(nullptr, engine::TouchEventType::Ended);
  title->btnactEqNext(nullptr, engine::TouchEventType::Ended);
  EXPECT_TRUE(title->layoutDifficult->isVisible());
  // A bare widget takes the place of the Easy button. The handler goes by the sender's tag, and
  // tag 1 leads to Game.
  auto easy = engine::Widget::create();
  easy->setTag(1);
  title->btnactScreenTransition(easy.get(), engine::TouchEventType::Ended);
  advance(0.6);
  EXPECT_EQ(screensOpened[Screen::Game], 1);
}

}  // namespace
