// The course generator driven by scripted random values: each rule of the height, obstacle,
// set and fish generation as a table of cases with the exact heights, kinds and positions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/scene/sprite.h"
#include "game/run_tables.h"
#include "tests/game/run_fixture.h"

namespace {

using testing_support::PlacedObject;
namespace run = pawsprint::run;

constexpr std::uint32_t kMiss = 9999;  // a roll that misses any rate below 10000
constexpr std::uint32_t kHit = 0;      // a roll that hits any rate above 0

/// The generator's state before a segment is regenerated. Rates default to "nothing unless the
/// case asks": no fish, no height change, no obstacle, and counters far from their limits.
struct GeneratorState {
  // Normal is the baseline because its miss limits leave room for a lone miss at 100 m. On Hard
  // the limit is one miss, so a case there gets a height change and an obstacle even when both
  // rolls miss.
  int difficulty = run::kNormal;
  // At 100 m on Normal an enemy draws no extra roll for a block beneath it; at 600 m it does. A
  // case that raises the distance may therefore need one more value in its script.
  float meter = 100;
  int fieldHeight = 0;
  bool afterSet = false;
  bool afterEdge = false;
  int setStep = -1;
  int rateHeight = 0;
  // With 10000, even a roll of 9998 would place an obstacle, while kMiss does not. Cases about
  // bare ground or fish alone set this to 0.
  int rateObstacle = 10000;
  int rateFish = 0;
  int keepHeight = 0;
  int noObstacle = 0;
  // Segments in a row without fish. At 7 the next miss brings a fish group anyway, so a case that
  // leaves this at 0 cannot get fish from a drought.
  int noFish = 0;
  // Number of speed checks passed. At 5 a fish group gains a row, and at 6 a drought ends after
  // six dry segments instead of seven.
  int levelCount = 0;
};

// Table tests here share one game between cases, so each case must set all the state it depends on
// through apply() before it recycles a segment.
class CourseGeneratorTest : public testing_support::RunScreenTest {
 protected:
  // Puts the game into the given state without recycling anything. The next recycled segment is
  // then decided by this state and by the scripted rolls.
  void apply(const GeneratorState& state) {
    // The difficulty is fixed when the game is built, so only a change of difficulty needs a new
    // one. Otherwise the old game stays, and whatever is not overwritten below carries over from
    // the case before.
    if (game == nullptr || game->mGameDifficulty != state.difficulty) {
      build({.difficulty = state.difficulty});
    }
    game->stateForTesting().mMeter = state.meter;
    // Ground height in layer units, 180 per level: 360 is level 2. A recycled segment rises or
    // drops relative to this value.
    game->stateForTesting().mFieldHeight = state.fieldHeight;
    // The whole generator state at once; the set variant and the next speed check stay.
    game->courseForTesting() = {.mAfterEdge = state.afterEdge,
                                .mAfterSet = state.afterSet,
                                .mLevelCount = state.levelCount,
                                .mSetStep = state.setStep,
                                .mSetVariant = game->course().mSetVariant,
                                .mKeepHeightCount = state.keepHeight,
                                .mNoObstacleCount = state.noObstacle,
                                .mNoFishCount = state.noFish,
                                .mLevelMeterNext = game->course().mLevelMeterNext,
                                .mRateFish = state.rateFish,
                                .mRateHeight = state.rateHeight,
                                .mRateObstacle = state.rateObstacle};
  }
};

struct ObstacleCase {
  const char* name;
  GeneratorState state;
  // The values must stand in the order in which the generator draws them, since one draw too many
  // or too few shifts all that follow. Example: {1, 1, 0} with a height change due is level 1,
  // choice 1 (a block), slot 0; the rise then moves the block to x 490.
  std::vector<std::uint32_t> script;  // after the obstacle and height rolls
  // Expected height of the segment, 180 per level. On Hard this can be 180 although the case
  // leaves the height rate at 0.
  int height;
  // Kind, x and y of each object. Slots 0, 1 and 2 lie at x 0, 245 and 490; y is 150 on the ground
  // and 300 when hanging. An enemy on a block sits 60 to the right and 180 above it: a block at
  // (490, 150) gives an enemy at (550, 330).
  std::vector<PlacedObject> objects;
  // The step that the next segment will play, or -1 for none. 1 is the piece after a double block;
  // 2, 6 and 10 are the first steps of the spike, enemy and wall sets. The spike set starts with
  // an empty segment, while the other two still place the obstacle that triggered them.
  int setStep = -1;
  // Set when a spike or block stands in slot 2, so that a long spike in the next segment keeps out
  // of slot 0. A bare enemy at x 490 does not set it.
  bool afterEdge = false;
  // In these cases set only where a long spike ends at x 490. It takes the place of afterEdge
  // there, and makes the next segment behave as if a set had just finished.
  bool afterSet = false;
};

// Scripts: [level roll, coin] when the height changes, then choice, slot, and any draw the
// choice's own rules make; the fish roll that follows misses.
const std::vector<ObstacleCase> kObstacleCases = {
    {"spike in slot 0", {.difficulty = run::kEasy, .meter = 600}, {0, 0}, 0, {{4, 0, 150}}},
    {"spike in slot 2 marks the far end",
     {.difficulty = run::kEasy, .meter = 600},
     {0, 2},
     0,
     {{4, 490, 150}},
     -1,
     true},
    {"early on Easy a spike becomes a metal block",
     {.difficulty = run::kEasy, .meter = 499},
     {0, 1},
     0,
     {{9, 245, 150}}},
    {"early on Normal a spike becomes a metal block",
     {.difficulty = run::kNormal, .meter = 299},
     {0, 0},
     0,
     {{9, 0, 150}}},
    {"a spike may start the spike set instead",
     {.difficulty = run::kNormal, .meter = 601},
     {0, 1, 0},
     0,
     {},
     2},
    {"the spike set's chance missed",
     {.difficulty = run::kNormal, .meter = 601},
     {0, 1, 3},
     0,
     {{4, 245, 150}}},
    {"a rise moves a block from slot 0 to the far end",
     {.difficulty = run::kNormal, .rateHeight = 10000},
     {1, 1, 0},
     180,
     {{9, 490, 150}},
     -1,
     true},
    {"a rise leaves a hanging tall block in slot 0",
     {.difficulty = run::kHard},
     {1, 6, 0},
     180,
     {{6, 0, 300}}},
    {"after a set a spike moves to the far end",
     {.difficulty = run::kEasy, .meter = 600, .afterSet = true},
     {0, 1},
     0,
     {{4, 490, 150}},
     -1,
     true},
    {"after a set a Hard block moves from slot 0 to slot 1 or 2",
     {.difficulty = run::kHard, .afterSet = true},
     {1, 0, 0},
     0,
     {{7, 245, 150}}},
    {"after a set an enemy moves from slot 0 to slot 1 or 2",
     {.difficulty = run::kNormal, .afterSet = true},
     {3, 0, 1},
     0,
     {{2, 490, 150}}},
    {"after a set an enemy in slot 1 stays",
     {.difficulty = run::kNormal, .afterSet = true},
     {3, 1},
     0,
     {{2, 245, 150}}},
    {"a long spike may hang in slot 0 on level ground",
     {.difficulty = run::kNormal},
     {2, 0},
     0,
     {{5, 0, 300}}},
    {"a long spike after one level down leaves slot 0",
     {.difficulty = run::kNormal, .fieldHeight = 180, .rateHeight = 10000},
     {0, 2, 0, 1},
     0,
     {{5, 490, 300}},
     -1,
     false,
     true},
    {"a long spike after two levels down goes to the far end",
     {.difficulty = run::kNormal, .fieldHeight = 360, .rateHeight = 10000},
     {0, 2, 1},
     0,
     {{5, 490, 300}},
     -1,
     false,
     true},
    {"a long spike after a far-end obstacle leaves slot 0",
     {.difficulty = run::kNormal, .afterEdge = true},
     {2, 0, 0},
     0,
     {{5, 245, 300}}},
    {"a long spike after a far-end obstacle and a drop goes to the far end",
     {.difficulty = run::kNormal, .fieldHeight = 180, .afterEdge = true, .rateHeight = 10000},
     {0, 2, 0},
     0,
     {{5, 490, 300}},
     -1,
     false,
     true},
    {"enemy", {.difficulty = run::kNormal}, {3, 1}, 0, {{2, 245, 150}}},
    {"enemy on a metal block",
     {.difficulty = run::kNormal, .meter = 600},
     {3, 0, 0},
     0,
     {{9, 0, 150}, {2, 60, 330}}},
    {"enemy on a metal block at the far end",
     {.difficulty = run::kNormal, .meter = 600},
     {3, 2, 0},
     0,
     {{9, 490, 150}, {2, 550, 330}},
     -1,
     true},
    {"enemy on a breakable block on Hard",
     {.difficulty = run::kHard, .meter = 1000, .fieldHeight = 180},
     {0, 3, 0, 0},
     0,
     {{7, 0, 150}, {2, 60, 330}}},
    {"tall enemy", {.difficulty = run::kNormal, .meter = 800}, {4, 1}, 0, {{3, 245, 150}}},
    {"tall enemy starts the enemy set",
     {.difficulty = run::kNormal, .meter = 801},
     {4, 1, 0},
     0,
     {{3, 245, 150}},
     6},
    {"tall block starts the wall set",
     {.difficulty = run::kHard, .meter = 1201, .fieldHeight = 180},
     {0, 5, 1, 0},
     0,
     {{6, 245, 150}},
     10},
    {"tall block without the wall set",
     {.difficulty = run::kHard, .meter = 1201, .fieldHeight = 180},
     {0, 5, 1, 4},
     0,
     {{6, 245, 150}}},
    {"double block on Hard",
     {.difficulty = run::kHard},
     {1, 1, 2, 0},
     180,
     {{7, 380, 150}, {7, 560, 150}},
     1},
    {"double metal block on Normal",
     {.difficulty = run::kNormal, .meter = 501},
     {1, 2, 0},
     0,
     {{9, 380, 150}, {9, 560, 150}},
     1},
    {"no double block on Normal right after a set",
     {.difficulty = run::kNormal, .meter = 501, .afterSet = true},
     {1, 2},
     0,
     {{9, 490, 150}},
     -1,
     true},
    {"no double block on raised ground",
     {.difficulty = run::kHard, .fieldHeight = 360},
     {3, 1, 2},
     540,
     {{7, 490, 150}}},
};

TEST_F(CourseGeneratorTest, ObstacleChoicesAndTheirSlotRules) {
  for (const ObstacleCase& c : kObstacleCases) {
    SCOPED_TRACE(c.name);
    apply(c.state);
    std::vector<std::uint32_t> script = {kHit, kHit};  // obstacle due; height by its rate
    // A rate of 0 goes with a missed roll, so the ground changes only where the miss limit forces
    // it, as it does on Hard.
    if (c.state.rateHeight == 0) {
      script[1] = kMiss;
    }
    // After the two fixed rolls come the case's own draws. "Double block on Hard" plays 0, 9999,
    // then 1, 1, 2, 0: level 1, a block, slot 2, and the chance hit that turns it into two blocks
    // at x 380 and 560.
    script.insert(script.end(), c.script.begin(), c.script.end());
    script.push_back(kMiss);  // no fish
    const engine::Node& segment = recycle(0, script);
    EXPECT_EQ(segment.getPositionY(), c.height);
    // The comparison depends on order. The fish test sorts its expected list by x, y and kind
    // before the same comparison, so rows in this table have to be written from left to right.
    EXPECT_EQ(objectsOn(segment), c.objects);
    // The three values below are what the next segment will read, so a wrong one would show up
    // only one segment later in play.
    EXPECT_EQ(game->course().mSetStep, c.setStep);
    EXPECT_EQ(game->course().mAfterEdge, c.afterEdge);
    EXPECT_EQ(game->course().mAfterSet, c.afterSet);
  }
}

struct HeightCase {
  // Level before the change, 0 to 3.
  int level;
  bool afterSet;
  // The roll names the new level directly. If it names the current one, a coin decides: from level
  // 1, {1, 0} goes down to 0 and {1, 1} goes up to 2. At level 0 the only way is up and at level 3
  // only down, so no coin is drawn there. After a set at level 0 nothing is drawn at all.
  std::vector<std::uint32_t> script;  // level roll (none when only one choice), coin
  int newLevel;
};

// A drop may be of any size, as from level 3 to 0, but a rise is one level. Right after a set the
// highest result is the current level: from level 2 the coin that would lead to 3 leaves the
// ground at 2.
TEST_F(CourseGeneratorTest, HeightChangesRiseAtMostOneLevelAndNotRightAfterASet) {
  const std::vector<HeightCase> cases = {
      {0, false, {0}, 1},    {0, false, {1}, 1},    {0, true, {}, 0},      {1, false, {0}, 0},
      {1, false, {2}, 2},    {1, false, {1, 0}, 0}, {1, false, {1, 1}, 2}, {1, true, {0}, 0},
      {1, true, {1, 0}, 0},  {1, true, {1, 1}, 1},  {2, false, {3}, 3},    {2, false, {2, 0}, 1},
      {2, false, {2, 1}, 3}, {2, false, {0}, 0},    {2, true, {2, 1}, 2},  {2, true, {2, 0}, 1},
      {3, false, {3}, 2},    {3, false, {0}, 0},    {3, true, {1}, 1},     {3, true, {2}, 2},
  };
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.afterSet ? " after a set" : ""));
    apply({.difficulty = run::kEasy,
           .fieldHeight = c.level * 180,
           .afterSet = c.afterSet,
           .rateHeight = 10000,
           .rateObstacle = 0});
    // The obstacle roll comes first and the height roll second. The obstacle misses, so the values
    // of the case go straight to the choice of level.
    std::vector<std::uint32_t> script = {kMiss, kHit};
    script.insert(script.end(), c.script.begin(), c.script.end());
    script.push_back(kMiss);
    const engine::Node& segment = recycle(1, script);
    EXPECT_EQ(segment.getPositionY(), c.newLevel * 180);
    // The game's own ground height must move with the segment, because the next change is counted
    // from it.
    EXPECT_EQ(game->state().mFieldHeight, c.newLevel * 180);
    EXPECT_TRUE(objectsOn(segment).empty());
  }
}

// A limit of n means that the n-th miss in a row counts as a hit. The rows sit on both sides of
// each boundary, which belongs to the nearer band: on Easy 500 m still has limit 5, and 501 m has
// 4.
struct StreakBand {
  int difficulty;
  float meter;
  int heightLimit;
  int obstacleLimit;
};

// Plays each band twice with both rolls missing, once with the counters one short of having this
// miss reach the limit and once exactly there.
TEST_F(CourseGeneratorTest, StreaksOfMissesEndAtTheLimitOfTheDistance) {
  const std::vector<StreakBand> bands = {
      {run::kEasy, 0, 5, 5},     {run::kEasy, 500, 5, 5},    {run::kEasy, 501, 4, 4},
      {run::kEasy, 1000, 4, 4},  {run::kEasy, 1001, 3, 3},   {run::kEasy, 1400, 3, 3},
      {run::kEasy, 1401, 2, 2},  {run::kEasy, 1800, 2, 2},   {run::kEasy, 1801, 1, 1},
      {run::kNormal, 400, 3, 3}, {run::kNormal, 401, 2, 2},  {run::kNormal, 800, 2, 2},
      {run::kNormal, 801, 2, 1}, {run::kNormal, 1200, 2, 1}, {run::kNormal, 1201, 1, 1},
      {run::kHard, 0, 1, 1},     {run::kHard, 5000, 1, 1},
  };
  for (const StreakBand& band : bands) {
    SCOPED_TRACE(testing::Message()
                 << "difficulty " << band.difficulty << " at " << band.meter << " m");
    // One miss short of each limit: the misses go on.
    for (const bool atLimit : {false, true}) {
      // This miss adds one to the counter. With limit 4, starting at 2 ends at 3 and nothing
      // happens; starting at 3 reaches 4 and the change comes.
      const int shortOf = atLimit ? 1 : 2;
      apply({.difficulty = band.difficulty,
             .meter = band.meter,
             .rateObstacle = 0,
             .keepHeight = std::max(band.heightLimit - shortOf, 0),
             .noObstacle = std::max(band.obstacleLimit - shortOf, 0)});
      // Both rolls miss; the rest of the segment is left to the seeded generator.
      const engine::Node& segment = recycle(2, {kMiss, kMiss});
      const bool heightDue = atLimit || band.heightLimit == 1;
      const bool obstacleDue = atLimit || band.obstacleLimit == 1;
      // The unscripted level roll cannot disturb this: from level 0, without a set before it,
      // either level that can be rolled ends at 180.
      EXPECT_EQ(segment.getPositionY(), heightDue ? 180 : 0);
      EXPECT_EQ(game->course().mKeepHeightCount, heightDue ? 0 : band.heightLimit - 1);
      const auto objects = objectsOn(segment);
      // A spike set begins without placing anything, so the step counter has to be asked as well.
      // Kind 8 is fish and does not count as an obstacle.
      const bool obstaclePlaced =
          game->course().mSetStep != -1 ||
          std::ranges::any_of(objects, [](const PlacedObject& o) { return o.kind != 8; });
      EXPECT_EQ(obstaclePlaced, obstacleDue);
      // A placed obstacle starts the count afresh. On Normal at 801 m the limits differ, 2 for
      // height and 1 for obstacles, so one miss can leave the height counter at 1 and this one at
      // 0.
      EXPECT_EQ(game->course().mNoObstacleCount, obstacleDue ? 0 : band.obstacleLimit - 1);
    }
  }
}

// One complete set of four segments, run from a single script.
struct SetCase {
  const char* name;
  int difficulty;
  int firstStep;
  // Enemy and wall sets draw the variant first; the spike set has none. Variant 0 then draws one
  // fish roll per segment. Variant 1 draws three slot rolls and then the fish roll, so its script
  // has 1 + 4 * 4 = 17 values.
  std::vector<std::uint32_t> script;  // the whole set: variant, fish rolls, variant-1 rolls
  // For variant 1 the threshold starts at 5 in every segment, falls by 3 after a tall enemy and
  // rises by 3 after a block. Rolls 4, 1, 2: 4 < 5 enemy, 1 < 2 enemy, 2 is not below -1, so a
  // block. Rolls 9, 9, 9: block, block, then 9 < 11, an enemy. Two alike therefore force the third
  // to differ.
  std::array<std::vector<PlacedObject>, 4> steps;
};

TEST_F(CourseGeneratorTest, ScriptedSetsKeepTheHeightCarryNoFishAndEndWithBothFlags) {
  const std::vector<SetCase> cases = {
      {"spike set",
       run::kNormal,
       2,
       {kHit, kHit, kHit, kHit},
       {{{{4, 0, 150}, {5, 490, 300}},
         {{4, 245, 150}},
         {{5, 0, 300}, {4, 490, 150}},
         {{5, 245, 300}}}}},
      {"enemy set, variant 0",
       run::kNormal,
       6,
       {0, kHit, kHit, kHit, kHit},
       {{{{3, 0, 150}, {5, 490, 300}},
         {{3, 245, 150}},
         {{5, 0, 300}, {3, 490, 150}},
         {{5, 245, 300}}}}},
      {"wall set, variant 0",
       run::kHard,
       10,
       {0, kHit, kHit, kHit, kHit},
       {{{{6, 0, 150}, {5, 490, 300}},
         {{6, 245, 150}},
         {{5, 0, 300}, {6, 490, 150}},
         {{5, 245, 300}}}}},
      // Variant 1: below the running threshold (5, then -3 or +3) a tall enemy.
      {"enemy set, variant 1",
       run::kNormal,
       6,
       {1, 0, 5, 4, kHit, 5, 0, 9, kHit, 4, 1, 2, kHit, 9, 9, 9, kHit},
       {{{{3, 0, 150}, {9, 245, 150}, {3, 490, 150}},
         {{9, 0, 150}, {3, 245, 150}, {9, 490, 150}},
         {{3, 0, 150}, {3, 245, 150}, {9, 490, 150}},
         {{9, 0, 150}, {9, 245, 150}, {3, 490, 150}}}}},
      {"enemy set, variant 1 on Hard uses breakable blocks",
       run::kHard,
       6,
       {1, 9, 0, 0, kHit, 9, 9, 9, kHit, 9, 9, 9, kHit, 9, 9, 9, kHit},
       {{{{7, 0, 150}, {3, 245, 150}, {3, 490, 150}},
         {{7, 0, 150}, {7, 245, 150}, {3, 490, 150}},
         {{7, 0, 150}, {7, 245, 150}, {3, 490, 150}},
         {{7, 0, 150}, {7, 245, 150}, {3, 490, 150}}}}},
      {"wall set, variant 1",
       run::kHard,
       10,
       {1, 4, 4, 4, kHit, 9, 9, 9, kHit, 0, 0, 0, kHit, 9, 0, 9, kHit},
       {{{{3, 0, 150}, {6, 245, 150}, {3, 490, 150}},
         {{6, 0, 150}, {6, 245, 150}, {3, 490, 150}},
         {{3, 0, 150}, {3, 245, 150}, {6, 490, 150}},
         {{6, 0, 150}, {3, 245, 150}, {6, 490, 150}}}}},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The height and fish rates are at their maximum on purpose: if a set step consulted them, the
    // ground would move or fish would appear.
    apply({.difficulty = c.difficulty,
           .meter = 2000,
           .fieldHeight = 360,
           .setStep = c.firstStep,
           .rateHeight = 10000,
           .rateFish = 10000});
    // Loaded once for all four steps, so a step that draws the wrong number of values spoils the
    // steps after it.
    scriptRandom(c.script);
    for (int step = 0; step < 4; ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step + 1);
      // Each step uses another of the object layers, as consecutive segments of the course would.
      engine::Node& segment = *game->mLayerObjectRoot[static_cast<std::size_t>(step)];
      segment.setPositionX(run::kRecycleX);
      // The time step is one unit of travel at the current speed, just enough to take the segment
      // past the recycling position.
      game->updatelayerObjectRoot(segment, 1.0f / game->state().mSpeed);
      EXPECT_EQ(segment.getPositionY(), 360);
      EXPECT_EQ(objectsOn(segment), c.steps[static_cast<std::size_t>(step)]);
      // The counter moves on by one per segment, for example 6, 7, 8, 9 for the enemy set, and
      // returns to -1 after the fourth.
      EXPECT_EQ(game->course().mSetStep, step == 3 ? -1 : c.firstStep + step + 1);
    }
    EXPECT_TRUE(game->course().mAfterSet);
    EXPECT_TRUE(game->course().mAfterEdge);
    // Leftover values must not reach the next case, whose apply() may build a new game.
    engine::clearScriptedRandom();
  }
}

// Step 1 raises the ground by exactly one level, from 180 to 360, without a level roll. Normal
// goes straight to the fish roll; Hard first draws a coin, 1 for the hanging long spike and 0 for
// a tall block on the ground.
TEST_F(CourseGeneratorTest, ADoubleBlockIsFollowedByTheStepPieceOneLevelUp) {
  struct StepCase {
    int difficulty;
    std::vector<std::uint32_t> script;
    PlacedObject piece;
  };
  const std::vector<StepCase> cases = {
      {run::kNormal, {kMiss}, {5, 0, 300}},
      {run::kHard, {1, kMiss}, {5, 0, 300}},
      {run::kHard, {0, kMiss}, {6, 0, 150}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    apply({.difficulty = c.difficulty, .meter = 600, .fieldHeight = 180, .setStep = 1});
    const engine::Node& segment = recycle(3, c.script);
    EXPECT_EQ(segment.getPositionY(), 360);
    EXPECT_EQ(objectsOn(segment), std::vector<PlacedObject>{c.piece});
    EXPECT_EQ(game->course().mSetStep, -1);
  }
}

// Fish stand 77 apart in rows 40 apart, beginning 20 to the right of their slot. The roof is a
// pair set in by half a gap with one fish above it. Slot 1 with one row: 265, 342, 419 at y 160,
// then 304 and 381 at 200, then 342 at 240.
struct FishCase {
  const char* name;
  GeneratorState state;
  // Any obstacle draws come first, then the fish roll and the draws for the group. The slot draw
  // counts free slots only: with an enemy in slot 1, a 1 means slot 2, and the roof's first fish
  // lands at 490 + 20 + 39 = 549.
  std::vector<std::uint32_t> script;  // after the two segment rolls
  std::vector<PlacedObject> objects;
  // Expected count of dry segments. A group resets it to 0, including one forced by a drought;
  // otherwise it grows by one, as from 6 to 7.
  int noFishAfter = 0;
};

std::vector<PlacedObject> fishAt(std::initializer_list<std::pair<float, float>> points) {
  std::vector<PlacedObject> fish;
  for (const auto& [x, y] : points) {
    fish.push_back({8, x, y});
  }
  return fish;
}

TEST_F(CourseGeneratorTest, FishGroupsWithAndWithoutTheirRoof) {
  const std::vector<FishCase> cases = {
      {"one row and the roof",
       {.rateObstacle = 0, .rateFish = 10000},
       {kHit, 1, 0, 1, 3},
       fishAt({{265, 160}, {342, 160}, {419, 160}, {304, 200}, {381, 200}, {342, 240}})},
      {"a high block of two rows, no roof",
       {.rateObstacle = 0, .rateFish = 10000},
       {kHit, 0, 1, 0, 0},
       fishAt({{20, 450}, {97, 450}, {174, 450}, {20, 490}, {97, 490}, {174, 490}})},
      {"after five checks one row more",
       {.rateObstacle = 0, .rateFish = 10000, .levelCount = 5},
       {kHit, 0, 0, 2, 1},
       fishAt({{510, 160}, {587, 160}, {664, 160}, {549, 200}, {626, 200}, {587, 240}})},
      {"on Easy one row less: only the roof",
       {.difficulty = run::kEasy, .rateObstacle = 0, .rateFish = 10000},
       {kHit, 1, 0, 0, 1},
       fishAt({{59, 160}, {136, 160}, {97, 200}})},
      {"on Hard mostly one row more",
       {.difficulty = run::kHard, .rateHeight = 0, .rateObstacle = 0, .rateFish = 10000},
       {0, 6, 2, kHit, 0, 0, 7, 0, 1},
       {{8, 20, 160},
        {8, 97, 160},
        {8, 174, 160},
        {8, 59, 200},
        {8, 136, 200},
        {8, 97, 240},
        {6, 490, 300}}},
      {"the group skips an occupied slot",
       {.meter = 100, .rateFish = 10000},
       {3, 1, kHit, 0, 0, 1, 1},
       {{2, 245, 150}, {8, 549, 160}, {8, 626, 160}, {8, 587, 200}}},
      {"a drought of seven segments ends",
       {.rateObstacle = 0, .noFish = 7},
       {kMiss, 0, 0, 0, 1},
       fishAt({{59, 160}, {136, 160}, {97, 200}}),
       0},
      {"six dry segments are not yet a drought", {.rateObstacle = 0, .noFish = 6}, {kMiss}, {}, 7},
      {"after five checks six are",
       {.rateObstacle = 0, .noFish = 6, .levelCount = 6},
       {kMiss, 0, 0, 0, 1},
       fishAt({{20, 160}, {97, 160}, {174, 160}, {59, 200}, {136, 200}, {97, 240}})},
  };
  for (const FishCase& c : cases) {
    SCOPED_TRACE(c.name);
    apply(c.state);
    // The obstacle roll follows the rate of the case; the height roll misses throughout, so on
    // Normal and Easy the ground stays level and no level roll is needed.
    std::vector<std::uint32_t> script = {c.state.rateObstacle > 0 ? kHit : kMiss, kMiss};
    if (c.state.difficulty == run::kHard) {
      // Both misses reach the Hard limit of one, so a level roll and an obstacle still follow. The
      // case's script supplies them: 0 for the level, 6 and 2 for a hanging tall block in slot 2.
      script = {kMiss, kMiss};  // the height changes all the same on Hard
    }
    script.insert(script.end(), c.script.begin(), c.script.end());
    const engine::Node& segment = recycle(4, script);
    auto expected = c.objects;
    // The table lists fish row by row, which is easier to read, while objectsOn is compared here
    // in order of x, then y, then kind.
    std::ranges::sort(expected, [](const PlacedObject& a, const PlacedObject& b) {
      return std::tie(a.x, a.y, a.kind) < std::tie(b.x, b.y, b.kind);
    });
    EXPECT_EQ(objectsOn(segment), expected);
    EXPECT_EQ(game->course().mNoFishCount, c.noFishAfter);
  }
}

// Step 3 is the second segment of the spike set. The drought is due and the roll misses, yet no
// fish is forced in; the counter goes on to 8, so the drought is still due afterwards.
TEST_F(CourseGeneratorTest, ADroughtDuringASetWaitsForAFreeSlot) {
  apply({.meter = 2000, .fieldHeight = 0, .setStep = 3, .noFish = 7});
  const engine::Node& segment = recycle(0, {kMiss});
  EXPECT_EQ(objectsOn(segment), (std::vector<PlacedObject>{{4, 245, 150}}));
  EXPECT_EQ(game->course().mNoFishCount, 8);
}

}  // namespace

namespace {

struct LevelCase {
  const char* name;
  int difficulty;
  // Every fifth check is special: below the speed cap it raises the speed and lowers the rates by
  // 500 for height and 700 for obstacles. Other checks leave the speed alone and raise the rates
  // up to 10000.
  int check;  // the check about to pass
  float speed;
  int rateHeight;
  int rateObstacle;
  float newSpeed;
  // May be negative, as nothing stops the rates at 0: 100 becomes -400 at a fifth check.
  int newRateHeight;
  int newRateObstacle;
  // The sign and its sound go with an actual rise in speed. Check 30 goes from 1225 to the cap of
  // 1270 and shows it; check 35 starts at the cap, so it shows nothing and the rates rise as on an
  // ordinary check.
  bool sign;
};

class SpeedCheckTest : public testing_support::RunScreenTest {};

TEST_F(SpeedCheckTest, EachCheckMovesTheRatesAndEveryFifthTheSpeed) {
  const std::vector<LevelCase> cases = {
      {"Easy, a check without a rise", 0, 1, 820, 1000, 1500, 820, 1150, 1750, false},
      {"Normal, a check without a rise", 1, 1, 820, 2000, 2500, 820, 2200, 2800, false},
      {"rates stop at 10000", 2, 3, 820, 9900, 9800, 820, 10000, 10000, false},
      {"Easy, the fifth check", 0, 5, 820, 1000, 1500, 955, 500, 800, true},
      {"Hard, the fifth check", 2, 5, 820, 3000, 3500, 910, 2500, 2800, true},
      {"Normal, the tenth", 1, 10, 955, 100, 100, 1045, -400, -600, true},
      {"Hard, the twentieth", 2, 20, 1090, 0, 0, 1135, -500, -700, true},
      {"reaching the cap shows the sign", 0, 30, 1225, 5000, 5000, 1270, 4500, 4300, true},
      {"past the cap: no sign, rates rise", 0, 35, 1270, 5000, 5000, 1270, 5150, 5250, false},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    pawsprint::SCENEGame& run = build({.difficulty = c.difficulty});
    audio.clearCalls();
    // updateLevel() counts the check before its effects are judged, so the count starts one lower.
    run.courseForTesting().mLevelCount = c.check - 1;
    run.courseForTesting().mLevelMeterNext = 500;
    // Just past the mark at 500 but short of the next one, which is at least 550. The second
    // updateLevel() below must therefore change nothing.
    run.stateForTesting().mMeter = 500.5f;
    run.stateForTesting().mSpeed = c.speed;
    run.courseForTesting().mRateHeight = c.rateHeight;
    run.courseForTesting().mRateObstacle = c.rateObstacle;
    run.updateLevel();
    EXPECT_EQ(run.course().mLevelCount, c.check);
    EXPECT_EQ(run.state().mSpeed, c.newSpeed);
    EXPECT_EQ(run.course().mRateHeight, c.newRateHeight);
    EXPECT_EQ(run.course().mRateObstacle, c.newRateObstacle);
    EXPECT_EQ(run.course().mRateFish, 3000);
    // The distance to the next check grows with the new speed and is cut to a whole metre: at 820
    // it is 50, giving 550; at 955 it is 58.2, giving 558.
    EXPECT_EQ(run.course().mLevelMeterNext, static_cast<int>(500 + c.newSpeed / 820 * 50));
    EXPECT_EQ(callsContaining("playEffect data/sound/SeSpeedUp.wav"), c.sign ? 1 : 0);
    EXPECT_EQ(run.mSpeedUpSign->getNumberOfRunningActions(), c.sign ? 1u : 0u);
    run.updateLevel();  // not yet at the next check
    EXPECT_EQ(run.course().mLevelCount, c.check);
  }
}

// The sign takes 0.4 s to come in from the right edge, rests for 1 s and takes 0.4 s to leave on
// the left. The checks fall on the joints between these phases.
TEST_F(SpeedCheckTest, TheSignCrossesTheScreenAndWaitsInTheMiddle) {
  pawsprint::SCENEGame& run = build();
  advance(0.3);
  // Four checks done makes the next one the fifth, the first that raises the speed and so shows
  // the sign.
  run.courseForTesting().mLevelCount = 4;
  run.stateForTesting().mMeter = 51;
  run.updateLevel();
  const float width = run.mSpeedUpSign->getContentSize().width;
  EXPECT_EQ(run.mSpeedUpSign->getPositionX(), 2048);
  advance(0.4);
  // The x position is the sign's left edge, so half its width is taken off to centre it; -width at
  // the end means that it is entirely off the screen.
  EXPECT_FLOAT_EQ(run.mSpeedUpSign->getPositionX(), 1024 - width / 2);
  EXPECT_EQ(run.mSpeedUpSign->getPositionY(), 852);
  advance(1.0);
  EXPECT_FLOAT_EQ(run.mSpeedUpSign->getPositionX(), 1024 - width / 2);
  advance(0.4);
  EXPECT_FLOAT_EQ(run.mSpeedUpSign->getPositionX(), -width);
}

}  // namespace
