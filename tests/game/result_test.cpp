// The end of a run as the player meets it: the records it leaves, the result screen and its
// count-up, the skip, and the ways on (retry, title, ranking, trophy list).
#include <gtest/gtest.h>

#include "core/custom_user_default.h"
#include "core/widget_util.h"
#include "engine/scene/director.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"
#include "game/run_tables.h"
#include "tests/game/result_fixture.h"
#include "trophy/trophy_list.h"

namespace {

namespace run = pawsprint::run;
using pawsprint::CustomUserDefault;
using testing_support::ResultTest;
using testing_support::RunEnd;

// ---- Recording the run ------------------------------------------------------------------------

struct RecordCase {
  // Goes into the failure trace, as the cases share one test body.
  const char* name;
  int difficulty;
  bool secret;
  int bestBefore;
  RunEnd end;
  int bestAfter;
  // Fish paid, with the fraction dropped: 7 at 1.5 make 10.5 and pay 10. The 90 at 1.3 must give
  // 117, not 116 through a float just below the product.
  int gained;
};

TEST_F(ResultTest, TheRunIsRecordedInTheBestOfItsDifficultyAndVariantWithExactFish) {
  const std::vector<RecordCase> cases = {
      {"a longer run", 1, false, 500, {800, 90, 1.3f}, 800, 117},
      {"an equal run", 2, false, 800, {800, 10, 1.0f}, 800, 10},
      {"a shorter run", 0, false, 800, {120, 50, 2.2f}, 800, 110},
      {"a secret record", 1, true, 300, {1000, 7, 1.5f}, 1000, 10},
      {"nothing at all", 0, false, 0, {0, 0, 1.3f}, 0, 0},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one player object, so each starts by resetting the figures it is going to
    // check.
    player().mMaxMeter = {};
    player().mMaxMeterSecret = {};
    // A reference, so that the check after the run reads what the run stored and not the value set
    // here.
    auto& best = c.secret ? player().mMaxMeterSecret : player().mMaxMeter;
    best[static_cast<std::size_t>(c.difficulty)] = c.bestBefore;
    player().mCurrentCatfood = 40;
    player().mTotalCatfood = 0;
    player().mTotalScore = 0;
    player().mTotalPlay = 3;
    // A copy of the board this run must leave alone, compared after the run.
    const auto otherBests = c.secret ? player().mMaxMeter : player().mMaxMeterSecret;
    // Taken before endRun(), so a save made while the run starts would be counted too and fail the
    // check.
    const std::size_t flushes = store.flushCount();
    pawsprint::SCENEGame& game =
        endRun(c.end, {.difficulty = c.difficulty, .secret = c.secret, .cat = 8, .ride = 5});
    EXPECT_EQ(store.flushCount(), flushes + 1);  // one save, at the hit
    // The run keeps the best and the fish from before it was recorded; the result screen starts
    // its counters from such old values.
    EXPECT_EQ(game.mMaxMeterBefore, c.bestBefore);
    EXPECT_EQ(game.mCatfoodBefore, 40);
    EXPECT_EQ(best[static_cast<std::size_t>(c.difficulty)], c.bestAfter);
    EXPECT_EQ(c.secret ? player().mMaxMeter : player().mMaxMeterSecret, otherBests);
    EXPECT_EQ(player().mCurrentCatfood, 40 + c.gained);
    EXPECT_EQ(player().mTotalCatfood, c.gained);
    EXPECT_EQ(player().mTotalScore, c.end.meters);
    EXPECT_EQ(player().mTotalPlay, 4);
  }
}

// Each sum is pushed over 999'999'999 and has to stop there: 999'999'990 + 30 m, 999'999'000 +
// 2000 fish and 999'999'999 + 5 jumps. The fish total starts low and takes the full 2000.
TEST_F(ResultTest, TheSumsStopAtTheCounterLimit) {
  player().mTotalScore = 999'999'990;
  player().mCurrentCatfood = 999'999'000;
  player().mTotalJump = 999'999'999;
  // The steps of endRun() are written out here because the jump total has to be set after the run
  // starts and before showResult() records it.
  pawsprint::SCENEGame& game = startRun();
  quietCourse();
  game.totalsForTesting().mJumpTotal = 5;
  game.stateForTesting().mActionState = run::ActionState::Hit;
  game.mDlabMeter->setString("30");
  game.mDlabFish->setString("2000");
  game.showResult();
  EXPECT_EQ(player().mTotalScore, 999'999'999);
  EXPECT_EQ(player().mCurrentCatfood, 999'999'999);
  EXPECT_EQ(player().mTotalJump, 999'999'999);
  EXPECT_EQ(player().mTotalCatfood, 2000);
}

// A result sends boards this run did not touch as well: Normal's 250 goes out after a run on Easy.
// Boards at zero, such as Hard's, are skipped, and the secret Hard at index 2 is sent as 5.
TEST_F(ResultTest, EveryNonZeroBoardIsSentInOrderOnEveryResult) {
  player().mMaxMeter = {0, 250, 0};
  player().mMaxMeterSecret = {0, 0, 90};
  endRun({.meters = 40, .fish = 3}, {.difficulty = 0});
  std::vector<std::pair<int, int>> sent;
  for (const engine::HostCall& call : host.callsTo("sendRankingLobi")) {
    sent.emplace_back(std::get<int>(call.arguments.at(0)), std::get<int>(call.arguments.at(1)));
  }
  // Easy's new best, Normal, the secret Hard, the total distance and fish; no trophy yet (the
  // award check comes with the screen).
  EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{0, 40}, {1, 250}, {5, 90}, {6, 40}, {8, 3}}));
}

// ---- The result screen --------------------------------------------------------------------------

TEST_F(ResultTest, TheScreenComesThreeSecondsAfterTheHitWithTheStartingValues) {
  // Above the 300 m of this run, so the best on display is the same before and after recording.
  player().mMaxMeter[1] = 500;
  player().mCurrentCatfood = 70;
  pawsprint::SCENEGame& game = endRun({.meters = 300, .fish = 4}, {.difficulty = 1});
  // 2.95 s and then 0.1 s more put the screen's arrival between 2.95 and 3.05 s after the hit.
  advance(2.95);
  EXPECT_EQ(result(), nullptr);
  EXPECT_EQ(callsContaining("playEffect data/sound/SeResult"), 0);
  advance(0.1);
  ASSERT_NE(result(), nullptr);
  EXPECT_EQ(result()->getLocalZOrder(), 17);
  EXPECT_EQ(callsContaining("playEffect data/sound/SeResult"), 1);
  EXPECT_EQ(number("dlabResultMeter"), 0);
  EXPECT_EQ(number("dlabResultFish"), 0);
  EXPECT_EQ(number("dlabResultMaxMeter"), 500);
  // The held fish on display are those from before the run, although the 4 caught were already
  // added when the run was recorded.
  EXPECT_EQ(number("dlabCurrentFish"), 70);
  // Both stamps are part of the screen from the start and wait fully transparent.
  EXPECT_EQ(widget("imgNewRecord")->getOpacity(), 0);
  EXPECT_EQ(widget("imgFishBonus")->getOpacity(), 0);
  EXPECT_FALSE(widget("imgLabelEasy")->isVisible());
  EXPECT_TRUE(widget("imgLabelNormal")->isVisible());
  EXPECT_FALSE(widget("imgLabelHard")->isVisible());
  EXPECT_EQ(engine::searchWidgetByName(*result(), "imgSecret"), nullptr);
  // The first run earns its trophy as the screen comes.
  EXPECT_TRUE(player().mTrophyFlag[0]);
  // The count-up starts once the bubble has slid in, 0.8 s later.
  EXPECT_LT(
      runUntil([&] { return game.resultCount().mResultPhase == run::ResultPhase::Meters; }, 0.7),
      0);
  // The screen is about 0.05 s old when the first wait begins, so that wait ends near 0.75 s and
  // this one near 0.9 s, with the 0.8 s start between them. runUntil() gives a negative result
  // when its time runs out.
  EXPECT_GE(
      runUntil([&] { return game.resultCount().mResultPhase == run::ResultPhase::Meters; }, 0.15),
      0);
}

// The counterpart of the check above that the ordinary layout has no "imgSecret" at all.
TEST_F(ResultTest, TheSecretVariantShowsTheSecretLayout) {
  endRun({.meters = 10}, {.secret = true});
  advance(3.05);
  ASSERT_NE(result(), nullptr);
  EXPECT_NE(widget("imgSecret"), nullptr);
}

// `step` is the value shown in the first frame of counting, `frames` the length of the whole
// phase.
struct CountUpCase {
  int meters;
  int step;
  int frames;
};

// The step is a fortieth of the distance, rounded down but at least 1. 1000 m goes by 25 in 40
// frames and 30 m by 1 in 30. 1001 m also goes by 25, reaches 1000 after 40 frames and needs a
// 41st, which must stop at 1001 and not run on to 1025.
TEST_F(ResultTest, TheDistanceCountsUpInAboutFortyFrames) {
  for (const CountUpCase& c :
       {CountUpCase{1000, 25, 40}, CountUpCase{30, 1, 30}, CountUpCase{1001, 25, 41}}) {
    SCOPED_TRACE(c.meters);
    endRun({.meters = c.meters});
    ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
    std::vector<int> shown;
    EXPECT_EQ(framesOfPhase("dlabResultMeter", &shown), c.frames);
    EXPECT_EQ(shown.front(), c.step);
    EXPECT_EQ(shown.back(), c.meters);
  }
}

// One metre over the old best is enough for a record; the next test takes the equal distance.
TEST_F(ResultTest, ANewRecordIsStampedAndTheBestTakesTheDistance) {
  player().mMaxMeter[0] = 100;
  endRun({.meters = 101, .fish = 5});
  ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
  // Called just to run the phase to its end; the frame count is not needed here.
  framesOfPhase("dlabResultMeter");
  // The best was stored at the hit, but its display keeps the old value until the stamp has had
  // its time.
  EXPECT_EQ(number("dlabResultMaxMeter"), 100);
  advance(0.55);
  EXPECT_EQ(widget("imgNewRecord")->getOpacity(), 255);
  EXPECT_FLOAT_EQ(widget("imgNewRecord")->getScaleX(), 1.0f);
  // The stamp is fully in by now, and the fish count has still to begin.
  EXPECT_EQ(game->resultCount().mResultPhase, run::ResultPhase::Waiting);
  EXPECT_TRUE(untilPhase(run::ResultPhase::Fish));
  EXPECT_EQ(number("dlabResultMaxMeter"), 101);
}

// The comparison is strict: 100 m against a best of 100 gives no stamp, and the fish follow after
// 0.15 to 0.25 s instead of waiting for one.
TEST_F(ResultTest, AnEqualDistanceIsNoRecord) {
  player().mMaxMeter[0] = 100;
  endRun({.meters = 100, .fish = 5});
  ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
  framesOfPhase("dlabResultMeter");
  // A short pause, no stamp.
  EXPECT_GE(
      runUntil([&] { return game->resultCount().mResultPhase == run::ResultPhase::Fish; }, 0.25),
      0.15);
  EXPECT_EQ(widget("imgNewRecord")->getOpacity(), 0);
  EXPECT_EQ(number("dlabResultMaxMeter"), 100);
}

// Follows the count through both fish phases: first the plain catch, then what the multiplier
// adds. The held fish rise in step, from 1000 to 1050 and on to 1110, and end at the amount that
// was stored at the hit.
TEST_F(ResultTest, FishTimesTheMultiplierCountOnAfterTheBonusStamp) {
  player().mCurrentCatfood = 1000;
  player().mTrophyFlag[0] = true;  // no trophy pays fish on this result
  endRun({.meters = 20, .fish = 50, .rate = 2.2f}, {.cat = 8, .ride = 5});
  ASSERT_TRUE(untilPhase(run::ResultPhase::Fish));
  std::vector<int> fish;
  EXPECT_EQ(framesOfPhase("dlabResultFish", &fish), 50);  // steps of at least 1
  EXPECT_EQ(fish.back(), 50);
  EXPECT_EQ(number("dlabCurrentFish"), 1050);
  // The skip stays on offer between the two phases, as the bonus has still to be counted.
  EXPECT_TRUE(widget("btnSkip")->isVisible());
  ASSERT_TRUE(untilPhase(run::ResultPhase::FishBonus));
  EXPECT_EQ(widget("imgFishBonus")->getOpacity(), 255);
  std::vector<int> bonus;
  // 50 fish at 2.2 make 110, so 60 are left to add; at 2 a frame the display shows 52 first and
  // 110 in the 30th frame.
  EXPECT_EQ(framesOfPhase("dlabResultFish", &bonus), 30);
  EXPECT_EQ(bonus.front(), 52);
  EXPECT_EQ(bonus.back(), 110);
  EXPECT_EQ(number("dlabCurrentFish"), 1110);
  EXPECT_FALSE(widget("btnSkip")->isVisible());
  EXPECT_EQ(player().mCurrentCatfood, 1110);
}

// The multiplier is 1.3, but 0 fish times 1.3 adds nothing, so no bonus phase may follow. With no
// distance and no catch, each count has to end by itself and not wait for a value to change.
TEST_F(ResultTest, WithoutABonusTheCountUpEndsAfterTheFish) {
  player().mCurrentCatfood = 10;
  endRun({.meters = 0, .fish = 0, .rate = 1.3f});
  // 0 m ends the distance in its first frame; no record, a 0.2 s pause, then no fish at once.
  advance(3.0 + 0.8 + 2.0 / 60);
  EXPECT_EQ(game->resultCount().mResultPhase, run::ResultPhase::Waiting);
  EXPECT_EQ(number("dlabResultMeter"), 0);
  EXPECT_TRUE(widget("btnSkip")->isVisible());
  advance(0.25);
  // The skip button goes once nothing is left to count, which shows that the pause and the empty
  // fish phase are over.
  EXPECT_FALSE(widget("btnSkip")->isVisible());
  // Time enough for a stray stamp or bonus phase to show itself.
  advance(2);
  EXPECT_EQ(widget("imgNewRecord")->getOpacity(), 0);
  EXPECT_EQ(game->resultCount().mResultPhase, run::ResultPhase::Waiting);
  EXPECT_EQ(widget("imgFishBonus")->getOpacity(), 0);
  // A full count-up rests at the fish held before plus the catch, not the paid trophy bonus.
  EXPECT_TRUE(player().mTrophyFlag[0]);
  EXPECT_GT(player().mCurrentCatfood, 10);
  EXPECT_EQ(number("dlabCurrentFish"), 10);
}

// The skip comes at an awkward moment: the distance is done, the stamp is still moving and the
// fish have not begun. Each display must jump to its final value, and the timed steps already
// under way must not count on afterwards.
TEST_F(ResultTest, ASkipDuringTheRecordStampShowsEveryFinalValueAndStopsTheCounting) {
  player().mMaxMeter[0] = 100;
  player().mCurrentCatfood = 10;
  endRun({.meters = 400, .fish = 50, .rate = 2.2f}, {.cat = 8, .ride = 5});
  ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
  framesOfPhase("dlabResultMeter");
  advance(0.2);  // the stamp is half in
  // The sound may have played before the skip, so the check is for exactly one more and not for a
  // total.
  const int scoreEnds = callsContaining("playEffect data/sound/SeScore.wav");
  tapWidget("btnSkip");
  EXPECT_TRUE(game->resultCount().mResultSkipped);
  EXPECT_EQ(callsContaining("playEffect data/sound/SeScore.wav"), scoreEnds + 1);
  EXPECT_EQ(number("dlabResultMeter"), 400);
  // The best jumps from 100 to 400 at once, without waiting for the stamp.
  EXPECT_EQ(number("dlabResultMaxMeter"), 400);
  EXPECT_EQ(number("dlabResultFish"), 110);
  EXPECT_EQ(widget("imgFishBonus")->getOpacity(), 255);
  EXPECT_FALSE(widget("btnSkip")->isVisible());
  // The held fish include this result's trophy bonus (Play01).
  EXPECT_GT(player().mCurrentCatfood, 10 + 110);
  EXPECT_EQ(number("dlabCurrentFish"), player().mCurrentCatfood);
  // The stamp runs on to its end during this time, while the fish must stay at 110: a count that
  // still started would change them.
  advance(2);
  EXPECT_EQ(widget("imgNewRecord")->getOpacity(), 255);
  EXPECT_EQ(number("dlabResultFish"), 110);
  EXPECT_EQ(number("dlabCurrentFish"), player().mCurrentCatfood);
}

TEST_F(ResultTest, TheSkipActsAsSoonAsTheTouchBegins) {
  endRun({.meters = 1000, .fish = 3});
  ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
  // At 25 m a frame the display is still around 100 here, so 1000 can come from the skip alone.
  frames(3);
  const engine::Rect box = widget("btnSkip")->getWorldBoundingBox();
  // Touches without letting go; tapWidget() would not show whether the press or the release acts.
  touchDown({box.midX(), box.midY()});
  EXPECT_TRUE(game->resultCount().mResultSkipped);
  EXPECT_EQ(game->resultCount().mResultPhase, run::ResultPhase::Waiting);
  EXPECT_EQ(number("dlabResultMeter"), 1000);
  touchUp({box.midX(), box.midY()});
}

// ---- The ways on -------------------------------------------------------------------------------

TEST_F(ResultTest, RetryStartsAFreshRunInTheSameScreenWithTheSameChoices) {
  pawsprint::SCENEGame& game =
      endRun({.meters = 80, .fish = 2}, {.difficulty = 2, .secret = true, .cat = 8, .ride = 5});
  // A copy of the name, because the retry sets up the same screen object again.
  const std::string cat = game.mCharaArmatureFile;
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
  // Skipping first sets mResultSkipped, so the check further down proves that the retry clears it.
  tapWidget("btnSkip");
  tapWidget("btnRetry");
  // The child with tag 29 is there from the tap until the old result is taken away.
  EXPECT_NE(game.getChildByTag(29), nullptr);
  tapWidget("btnRetry");  // a second tap does nothing more
  // The result must outlast 0.75 s and be gone 0.1 s later, in one go with the tag 29 child.
  advance(0.75);
  EXPECT_NE(result(), nullptr);
  advance(0.1);
  EXPECT_EQ(result(), nullptr);
  EXPECT_EQ(game.getChildByTag(29), nullptr);
  EXPECT_FALSE(game.resultCount().mResultSkipped);
  EXPECT_EQ(game.resultCount().mResultPhase,
            run::ResultPhase::Off);  // no count-up left over for the new run
  EXPECT_EQ(game.mDlabMeter->getString(), "0");
  // The new run plays its opening again, so it gets the usual time to start running plus a margin.
  EXPECT_GE(runUntil([&] { return game.state().mActionState == run::ActionState::Running; },
                     kUntilRunning + 0.2),
            0);
  // The same scene is still running: the retry resets the screen in place and does not open
  // another one.
  EXPECT_EQ(engine::Director::instance().getRunningScene(), scene);
  EXPECT_EQ(game.mGameDifficulty, 2);
  EXPECT_EQ(game.state().mSpeed, run::kSpeedSecret);  // still the secret variant
  EXPECT_EQ(game.mCharaArmatureFile, cat);
  EXPECT_EQ(game.totals().mLife, 3);  // the cat's lives are back
  // One play in all, for the run that ended: the second tap and the new run must not add to it.
  EXPECT_EQ(player().mTotalPlay, 1);
  EXPECT_EQ(player().mMaxMeterSecret[2], 80);
  frames(30);
  EXPECT_GT(game.state().mMeter, 0);
}

// The registered factory stands for the title screen, and its counter tells whether it was opened.
TEST_F(ResultTest, TheTitleButtonLeavesForTheTitle) {
  int titles = 0;
  pawsprint::registerScreen(pawsprint::Screen::Main, [&] {
    ++titles;
    return engine::Scene::create();
  });
  endRun({.meters = 5});
  ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
  tapWidget("btnGameOverBackMain");
  advance(0.65);
  EXPECT_EQ(titles, 1);
}

TEST_F(ResultTest, OnceACurtainClosesTheOtherWayOnIsClosed) {
  int titles = 0;
  pawsprint::registerScreen(pawsprint::Screen::Main, [&] {
    ++titles;
    return engine::Scene::create();
  });
  // The order matters to the counter, which is not reset: it has to stay 0 after the retry round
  // and be 1 after the title round.
  for (const bool retryFirst : {true, false}) {
    SCOPED_TRACE(retryFirst ? "retry, then title" : "title, then retry");
    pawsprint::SCENEGame& game = endRun({.meters = 5});
    ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
    tapWidget(retryFirst ? "btnRetry" : "btnGameOverBackMain");
    // This second tap falls while the first choice is under way and must do nothing.
    tapWidget(retryFirst ? "btnGameOverBackMain" : "btnRetry");
    advance(1);
    EXPECT_EQ(titles, retryFirst ? 0 : 1);
    if (retryFirst) {
      EXPECT_EQ(result(), nullptr);
      // The retry still has to lead to a running game, so the refused title tap did not stop it
      // halfway.
      EXPECT_GE(runUntil([&] { return game.state().mActionState == run::ActionState::Running; }, 4),
                0);
    }
  }
}

TEST_F(ResultTest, RankingAndTheTrophyListOpenFromTheResult) {
  pawsprint::SCENEGame& game = endRun({.meters = 5});
  ASSERT_TRUE(untilPhase(run::ResultPhase::Meters));
  tapWidget("btnRanking");
  EXPECT_EQ(host.callsTo("showRankingLobi").size(), 1u);
  tapWidget("btnTrophy");
  // The list is added to the same layer as the result, at order 19 against the result's 17, and so
  // lies over it.
  const engine::Node* list = game.mLayerGame->getChildByTag(pawsprint::kTrophyListTag);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getLocalZOrder(), 19);
  tapWidget("btnBack");
  // Going back removes the list from the layer and does not merely hide it.
  EXPECT_EQ(game.mLayerGame->getChildByTag(pawsprint::kTrophyListTag), nullptr);
}

}  // namespace
