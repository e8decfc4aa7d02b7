/*
 * Opens the trophy list on a running screen and compares the widgets in it with the player data.
 * Each test sets data and language first, opens the list, finds rows and labels by name, and
 * closes the list through closeTrophyList or a tap on its back button. An open list is recognised
 * by kTrophyListTag among its parent's children, which is also how the tests tell that it has gone
 * or been replaced. The last test opens it under parents at two heights to check its place on the
 * screen.
 */
#include "trophy/trophy_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/widget_util.h"
#include "engine/ui/digit_label.h"
#include "tests/trophy/trophy_fixture.h"

namespace {

constexpr int kListZ = 8;
// Expected once for opening the list and once more for a tap on its back button.
constexpr const char* kKettei = "data/sound/SeKettei.wav";

class TrophyListTest : public trophy_testing::TrophyTest {
 protected:
  // The handler closes the list only when a touch ends, so the press that starts a tap leaves it
  // in place. The list belongs to the screen's tree, so the returned pointer is only for use until
  // the list is closed or replaced.
  engine::Widget* open() {
    return pawsprint::openTrophyList(*screen, kListZ,
                                     [this](engine::Widget*, engine::TouchEventType type) {
                                       if (type == engine::TouchEventType::Ended) {
                                         pawsprint::closeTrophyList(*screen);
                                       }
                                     });
  }

  // Searches the whole subtree, so a name used more than once needs a narrower starting node, such
  // as the row it belongs to.
  static engine::Widget* find(const engine::Node* list, const std::string& name) {
    return pawsprint::WidgetUtil::getChildByNameRecursion(list, name);
  }

  static engine::Widget* row(const engine::Node* list, int id) {
    return find(list, "layerTrophy_" + std::to_string(id));
  }

  // A missing node or one of another type yields a text that matches no number, so the comparison
  // fails readably instead of dereferencing null.
  static std::string digits(const engine::Node* label) {
    const auto* digitLabel = dynamic_cast<const engine::DigitLabel*>(label);
    return digitLabel ? digitLabel->getString() : "(no digit label)";
  }

  static std::string stat(const engine::Node* list, const std::string& name) {
    return digits(find(list, name));
  }

  /// Checks row `id` as a player sees it: mark, pictures of `folder`, bonus, place.
  static void expectRow(const engine::Node* list, int id, bool earned, const std::string& folder) {
    SCOPED_TRACE("row " + std::to_string(id));
    const engine::Widget* r = row(list, id);
    // A failed ASSERT leaves only this helper, which must therefore return void; the caller's loop
    // goes on with the next row.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getChildByName("imgTrophyOn")->isVisible(), earned);
    EXPECT_EQ(r->getChildByName("imgTrophyOff")->isVisible(), !earned);
    // Ids 0 to 8 get a leading zero: id 8 becomes "09" and id 9 becomes "10".
    const std::string number = (id < 9 ? "0" : "") + std::to_string(id + 1);
    const engine::Node* title = r->getChildByName("imgTitle");
    EXPECT_EQ(picturePath(title),
              folder + (earned ? "expTrophyMini" + number + ".png" : "expTrophyMiniUnlock.png"));
    const engine::Node* explain = r->getChildByName("imgExplain");
    // The explanation shows its own numbered picture whether or not the trophy is earned; only the
    // name plate is replaced by a common locked one.
    EXPECT_EQ(picturePath(explain), folder + "expTrophy" + number + ".png");
    for (const engine::Node* picture : {title, explain}) {
      // Anchored at the middle of its left edge, a picture starts at the same x whatever its
      // width.
      EXPECT_EQ(picture->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
      EXPECT_EQ(picture->getLocalZOrder(), 0);
    }
    EXPECT_EQ(title->getPosition(),
              (engine::Vec2{280, 205}));  // where the layout's placeholders sat
    EXPECT_EQ(explain->getPosition(), (engine::Vec2{300, 85}));
    EXPECT_EQ(digits(r->getChildByName("dlabFish")),
              std::to_string(pawsprint::Common::getTropyFishBonus(id)));
    EXPECT_FLOAT_EQ(r->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(r->getScaleY(), 0.8f);
    // Rows run downwards 240 units apart, from y 12410 for id 0 to 12410 - 11040 = 1370 for id 46.
    EXPECT_EQ(r->getPosition(), (engine::Vec2{344, static_cast<float>(12410 - 240 * id)}));
  }
};

TEST_F(TrophyListTest, FreshDataShowsEveryRowLockedWithItsBonusAndExplanationAndZeroStatistics) {
  // Must be set before opening, because the list takes its picture folder and visible panel from
  // the language.
  common().mLanguageJp = true;
  const engine::Widget* list = open();

  ASSERT_EQ(screen->getChildByTag(pawsprint::kTrophyListTag), list);
  EXPECT_EQ(list->getLocalZOrder(), kListZ);
  EXPECT_EQ(list->getPosition(), (engine::Vec2{0, 0}));
  EXPECT_EQ(timesPlayed(kKettei), 1u);
  for (int id = 0; id < pawsprint::player_data::kTrophyCount; ++id) {
    expectRow(list, id, false, "data/pic/picUITrophy/");
  }
  for (const char* name : {"dlabPlay", "dlabFish", "dlabMeter", "dlabMeterMax", "dlabJump",
                           "dlabSliding", "dlabAttack", "dlabDeffense"}) {
    EXPECT_EQ(stat(list, name), "0") << name;
  }
  EXPECT_TRUE(find(list, "layerJp")->isVisible());
  EXPECT_FALSE(find(list, "layerEn")->isVisible());
}

TEST_F(TrophyListTest, RowsAndStatisticsFollowThePlayerDataInBothLanguages) {
  struct Case {
    bool japanese;
    std::string folder;
    const char* shownPanel;
    const char* hiddenPanel;
  };
  const Case cases[] = {{true, "data/pic/picUITrophy/", "layerJp", "layerEn"},
                        {false, "data/pic/picUITrophy/en/", "layerEn", "layerJp"}};
  // The flags alone decide which rows show as earned. The 1001 jumps set below reach the
  // thresholds of trophies 12 and 13, yet those rows must stay locked because their flags are not
  // set. Ids 8 and 46 cover the last padded number and the last row.
  earn(0, 1);
  earn(8, 8);
  earn(46, 46);
  // Every total is different, so a label fed from the wrong statistic cannot pass by chance.
  data().mTotalPlay = 31;
  data().mTotalCatfood = 2'987'654;
  data().mTotalScore = 123'456;
  data().mTotalJump = 1'001;
  data().mTotalSliding = 102;
  data().mTotalAttack = 3'003;
  data().mTotalDeffense = 10'004;
  data().mMaxMeter = {900, 1500, 0};
  data().mMaxMeterSecret = {0, 0, 5000};  // the secret bests do not count
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownPanel);
    common().mLanguageJp = c.japanese;
    const engine::Widget* list = open();
    for (int id = 0; id < pawsprint::player_data::kTrophyCount; ++id) {
      expectRow(list, id, id <= 1 || id == 8 || id == 46, c.folder);
    }
    // The statistics' dlabFish is the first of that name in the search; every row keeps its own.
    EXPECT_EQ(stat(list, "dlabFish"), "2987654");
    EXPECT_EQ(stat(list, "dlabPlay"), "31");
    EXPECT_EQ(stat(list, "dlabMeter"), "123456");
    EXPECT_EQ(stat(list, "dlabMeterMax"), "1500");
    EXPECT_EQ(stat(list, "dlabJump"), "1001");
    EXPECT_EQ(stat(list, "dlabSliding"), "102");
    EXPECT_EQ(stat(list, "dlabAttack"), "3003");
    EXPECT_EQ(stat(list, "dlabDeffense"), "10004");
    EXPECT_TRUE(find(list, c.shownPanel)->isVisible());
    EXPECT_FALSE(find(list, c.hiddenPanel)->isVisible());
    pawsprint::closeTrophyList(*screen);
  }
}

TEST_F(TrophyListTest, TheBestDistanceIsTheLargestNormalBestAndNeverNegative) {
  struct Case {
    std::array<int, 3> best;
    std::array<int, 3> secretBest;
    const char* shown;
  };
  // The second case has secret bests above the normal ones and still shows 4321. In the third the
  // plain maximum would be -1, so the result has to be held at 0.
  const Case cases[] = {{{900, 1500, 0}, {0, 0, 5000}, "1500"},
                        {{0, 0, 4321}, {9999, 9999, 0}, "4321"},
                        {{-5, -7, -1}, {0, 0, 0}, "0"}};  // a damaged save
  for (const Case& c : cases) {
    data().mMaxMeter = c.best;
    data().mMaxMeterSecret = c.secretBest;
    EXPECT_EQ(stat(open(), "dlabMeterMax"), c.shown);
    pawsprint::closeTrophyList(*screen);
  }
}

TEST_F(TrophyListTest, BackClosesTheListAtOnceAndReopeningShowsTrophiesEarnedSince) {
  const engine::Widget* list = open();
  const engine::Widget* back = find(list, "btnBack");
  ASSERT_NE(back, nullptr);
  // Taken in world coordinates and copied by value, so the tap position does not depend on the
  // button, which goes away with the list.
  const engine::Rect box = back->getWorldBoundingBox();
  const engine::Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  // Opening has already played the sound; without clearing, the count after the tap would be 2.
  audio.clearCalls();

  tap(centre);

  EXPECT_EQ(screen->getChildByTag(pawsprint::kTrophyListTag), nullptr);
  EXPECT_EQ(timesPlayed(kKettei), 1u);

  // One play meets trophy 0, which asks for 1, but not trophy 1, which asks for 30. The test sets
  // no flag itself and relies on addLayoutTrophyGet to award the trophy before the list is
  // reopened.
  data().mTotalPlay = 1;
  common().addLayoutTrophyGet(*screen, 21);
  list = open();
  expectRow(list, 0, true,
            common().mLanguageJp ? "data/pic/picUITrophy/" : "data/pic/picUITrophy/en/");
  expectRow(list, 1, false,
            common().mLanguageJp ? "data/pic/picUITrophy/" : "data/pic/picUITrophy/en/");

  open();  // a second opening replaces the first
  int lists = 0;
  // Counts the children directly, since getChildByTag returns a single node and would not reveal a
  // second list beside it.
  for (const auto& child : screen->getChildren()) {
    lists += child->getTag() == pawsprint::kTrophyListTag;
  }
  EXPECT_EQ(lists, 1);

  pawsprint::closeTrophyList(*screen);
  pawsprint::closeTrophyList(*screen);  // nothing left to close: harmless
  EXPECT_EQ(screen->getChildByTag(pawsprint::kTrophyListTag), nullptr);
}

}  // namespace

namespace {

// Opened over the title (a parent at the origin) or the result (the run's layer, 192 units up),
// the list covers the same part of the screen: its back button and its top edge stay inside the
// 16:9 band (y 192 to 1344) both times.
TEST_F(TrophyListTest, LiesOnTheScreenAlikeWhereverItsParentLies) {
  std::vector<engine::Rect> backs;
  for (const float parentY : {0.0f, 192.0f}) {
    SCOPED_TRACE("parent at y " + std::to_string(parentY));
    auto parent = engine::Node::create();
    parent->setPosition(0, parentY);
    // Taken before the move below, which hands the node over to the screen.
    engine::Node* layer = parent.get();
    screen->addChild(std::move(parent), kListZ);
    engine::Widget* list = pawsprint::openTrophyList(*layer, kListZ, nullptr);
    ASSERT_NE(list, nullptr);
    // Under the parent at y 192 the list has to sit 192 units lower within it to land on the world
    // origin.
    EXPECT_EQ(list->convertToWorldSpace({0, 0}), (engine::Vec2{0, 0}));
    const engine::Widget* back = find(list, "btnBack");
    ASSERT_NE(back, nullptr);
    const engine::Rect box = back->getWorldBoundingBox();
    EXPECT_LE(box.maxY(), 1344.0f);
    EXPECT_GE(box.minY(), 192.0f);
    backs.push_back(box);
  }
  // Both entries exist here, because a failed ASSERT in the loop would have ended the test. The
  // boxes must match exactly, which also rules out a shift that stays inside the band.
  EXPECT_EQ(backs[0], backs[1]);
}

}  // namespace
