// The course generator on bare values, without a scene: exact states in, the planned segment, the
// draws it made (their ranges, in order: replays depend on them) and the state out; then whole
// seeded courses checked against the course's rules, and the speed checks of whole runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <span>
#include <vector>

#include "game/course_generator.h"
#include "game/run_state.h"
#include "game/run_tables.h"

namespace pawsprint::run {
// Lets a failed comparison print the placement in words. It has to live in the namespace of
// Placement, because the test library finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Placement& placement) {
  return out << "kind " << placement.kind << " at (" << placement.x << ", " << placement.y << ")";
}
std::ostream& operator<<(std::ostream& out, const ObstaclePick& pick) {
  return out << "choice " << static_cast<int>(pick.choice) << " in slot " << pick.slot
             << (pick.afterSet ? " after a set" : "");
}
}  // namespace pawsprint::run

namespace {

namespace run = pawsprint::run;
using run::Placement;

// Signed here, unlike in the scene tests, since a draw source takes and returns int.
constexpr int kMiss = 9999;   // a roll in 0-9999 that misses any rate below 10000
constexpr int kRoll = 10000;  // the range of the rate rolls

/// A draw source that gives scripted values and records the range of every draw.
class ScriptedDraws {
 public:
  explicit ScriptedDraws(std::vector<int> values) : values_(std::move(values)) {}

  // The returned function keeps a pointer to this object, so the object must outlive the generator
  // call that uses it.
  run::DrawBelow source() {
    return [this](int range) {
      // Recorded before the script is checked, so that a draw beyond the script still shows up in
      // the list of ranges.
      ranges_.push_back(range);
      if (next_ >= values_.size()) {
        ADD_FAILURE() << "draw " << next_ + 1 << " (range " << range << ") is not scripted";
        // The failure does not stop the test. 0 lies in every range, so the generator can finish
        // and the range comparison then shows where the extra draw came.
        return 0;
      }
      const int value = values_[next_++];
      EXPECT_LT(value, range) << "draw " << next_ << " is scripted out of its range";
      // The remainder changes nothing for a valid value; after the failure above it keeps the
      // generator inside its tables.
      return value % range;
    };
  }

  const std::vector<int>& ranges() const { return ranges_; }
  // Values not drawn. Anything above 0 means that the generator skipped a draw the case expects.
  std::size_t left() const { return values_.size() - next_; }

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
  std::vector<int> ranges_;
};

// The state the caller keeps for the run: distance and the height of the last segment. Other
// fields stay at their defaults.
run::RunState runAt(float meter, int fieldHeight) {
  run::RunState state;
  state.mMeter = meter;
  state.mFieldHeight = fieldHeight;
  return state;
}

/// A course state in which nothing is due unless the case says so.
run::CourseState quietCourse() {
  // Rates of 0 leave only the miss limits. On Hard these are 1, so even from this state a segment
  // there changes height and carries an obstacle.
  return {.mRateFish = 0, .mRateHeight = 0, .mRateObstacle = 0};
}

// A case fixes the values and the range of each draw. The range tells which rule asked: 2 is a
// coin, 3 a slot or a level roll, 5 or 7 the choice on Normal or Hard, though a chance or a shape
// can share a number.
struct SegmentCase {
  const char* name;
  int difficulty;
  run::RunState run;
  run::CourseState course;
  std::vector<int> draws;
  std::vector<int> ranges;
  float height;
  // Unlike the scene tests this list is not sorted: a double block appears with 560 before 380,
  // and fish follow the obstacle, row by row from the bottom.
  std::vector<Placement> objects;  // in placing order
  int setStepAfter = run::kNoSet;
  bool afterSetAfter = false;  // mAfterSet and mAfterEdge once the segment is made
  bool afterEdgeAfter = false;
};

// Works on its own copy, so the base state can be varied for one case without touching the others.
run::CourseState with(run::CourseState course, auto change) {
  change(course);
  return course;
}

// Traced for the rise with a block: 0 and 0 hit both rates, level roll 0 of 2 names the current
// level and so becomes 1, choice 1 of 5 is a block, slot 1 of 3 is overruled by the rise and
// becomes the far end, and 9999 misses the fish rate.
std::vector<SegmentCase> segmentCases() {
  const run::CourseState quiet = quietCourse();
  // Both rates at 10000, so obstacle and height change are due whatever the rolls are.
  const run::CourseState due = with(quiet, [](auto& c) {
    c.mRateHeight = 10000;
    c.mRateObstacle = 10000;
  });
  // clang-format off
  return {
      // name; difficulty, run, course; draws, their ranges; height, objects; after: set step,
      // mAfterSet, mAfterEdge
      {"level ground with nothing due: the two rolls and the fish roll",
       run::kNormal, runAt(100, 0), quiet,
       {kMiss, kMiss, kMiss}, {kRoll, kRoll, kRoll},
       0, {}},
      {"a rise with a block: the level, then the choice and the slot",
       run::kNormal, runAt(100, 0), due,
       {0, 0, 0, 1, 1, kMiss}, {kRoll, kRoll, 2, 5, 3, kRoll},
       180, {{9, 490, 150}}, run::kNoSet, false, true},
      {"a drop on Hard after a set: three levels to choose from, and the enemy's slot coin",
       run::kHard, runAt(100, 360), with(due, [](auto& c) { c.mAfterSet = true; }),
       {0, 0, 0, 3, 0, 1, kMiss}, {kRoll, kRoll, 3, 7, 3, 2, kRoll},
       0, {{2, 490, 150}}},
      {"a spike that starts the spike set instead: its chance, and nothing placed",
       run::kNormal, runAt(601, 0), with(quiet, [](auto& c) { c.mRateObstacle = 10000; }),
       {0, kMiss, 0, 1, 0, kMiss}, {kRoll, kRoll, 5, 3, 10, kRoll},
       0, {}, 2},
      {"a double block: its chance, and the step piece next",
       run::kNormal, runAt(501, 0), with(quiet, [](auto& c) { c.mRateObstacle = 10000; }),
       {0, kMiss, 1, 2, 0, kMiss}, {kRoll, kRoll, 5, 3, 5, kRoll},
       0, {{9, 560, 150}, {9, 380, 150}}, run::kStepPiece},
      {"the step piece on Normal: only the fish roll",
       run::kNormal, runAt(600, 180), with(quiet, [](auto& c) { c.mSetStep = run::kStepPiece; }),
       {kMiss}, {kRoll},
       360, {{5, 0, 300}}},
      {"the step piece on Hard: a coin for the tall block",
       run::kHard, runAt(600, 180), with(quiet, [](auto& c) { c.mSetStep = run::kStepPiece; }),
       {0, kMiss}, {2, kRoll},
       360, {{6, 0, 150}}},
      {"the enemy set's first step draws its variant",
       run::kNormal, runAt(900, 360), with(quiet, [](auto& c) { c.mSetStep = 6; }),
       {0, kMiss}, {2, kRoll},
       360, {{3, 0, 150}, {5, 490, 300}}, 7},
      {"a later spike set step: the fish roll only",
       run::kNormal, runAt(900, 360), with(quiet, [](auto& c) { c.mSetStep = 3; }),
       {kMiss}, {kRoll},
       360, {{4, 245, 150}}, 4},
      {"the last step of a set leaves both flags behind it",
       run::kHard, runAt(1300, 180), with(quiet, [](auto& c) { c.mSetStep = 13; }),
       {kMiss}, {kRoll},
       180, {{5, 245, 300}}, run::kNoSet, true, true},
      {"the enemy set's variant 1 rolls once per slot",
       run::kNormal, runAt(900, 360),
       with(quiet, [](auto& c) { c.mSetStep = 7; c.mSetVariant = 1; }),
       {4, 9, 0, kMiss}, {10, 10, 10, kRoll},
       360, {{3, 0, 150}, {9, 245, 150}, {3, 490, 150}}, 8},
      {"a fish group on Hard: two row coins, the extra row, the slot, the shape",
       run::kHard, runAt(100, 0), with(quiet, [](auto& c) { c.mRateFish = 10000; }),
       {kMiss, kMiss, 1, 6, 0, 0, 1, 0, 7, 0, 1}, {kRoll, kRoll, 2, 7, 3, kRoll, 2, 2, 10, 3, 5},
       180, {{6, 0, 300},
             {8, 265, 160}, {8, 342, 160}, {8, 419, 160},
             {8, 265, 200}, {8, 342, 200}, {8, 419, 200},
             {8, 304, 240}, {8, 381, 240}, {8, 342, 280}}},
      {"a drought ends by force: no roll of its own, a group of only its roof",
       run::kNormal, runAt(100, 0), with(quiet, [](auto& c) { c.mNoFishCount = 7; }),
       {kMiss, kMiss, kMiss, 0, 0, 0, 1}, {kRoll, kRoll, kRoll, 2, 2, 3, 7},
       0, {{8, 59, 160}, {8, 136, 160}, {8, 97, 200}}},
  };
  // clang-format on
}

TEST(CourseValues, EachKindOfSegmentDrawsItsValuesInTheRulesOrder) {
  for (const SegmentCase& c : segmentCases()) {
    SCOPED_TRACE(c.name);
    // A fresh copy, because nextSegment updates the course it is given. The run state stays as it
    // is: moving its height and distance on is left to the caller.
    run::CourseState course = c.course;
    ScriptedDraws draws(c.draws);
    const run::SegmentPlan plan = run::nextSegment(course, c.run, c.difficulty, draws.source());
    // Order and number of draws are part of the contract. One draw more in a single rule would
    // shift each later value of a seeded course and change the rest of it.
    EXPECT_EQ(draws.ranges(), c.ranges);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(plan.height, c.height);
    EXPECT_EQ(plan.objects, c.objects);
    // The state handed to the next segment. A double block leaves the step piece, and the first
    // step of the enemy set moves 6 to 7.
    EXPECT_EQ(course.mSetStep, c.setStepAfter);
    EXPECT_EQ(course.mAfterSet, c.afterSetAfter);
    EXPECT_EQ(course.mAfterEdge, c.afterEdgeAfter);
  }
}

// Input and result of the slot decision alone. The chances for a set or a double block are not
// drawn at this stage, so a script ends with the slot or the coin that replaces it.
struct PickCase {
  const char* name;
  int difficulty;
  float meter;
  int fromLevel;
  int toLevel;
  bool afterEdge;
  bool afterSet;
  std::vector<int> draws;  // choice, slot, and the coin of a move to slot 1 or 2
  run::ObstaclePick pick;
};

// A long spike shows the order of the rules. At 999 m on a rise, slot 0 is refused and coin 1
// moves it to slot 2; at 1000 m slot 0 stands and no coin is drawn. Two levels down, or one level
// down after a far-end obstacle, it goes to slot 2 without a coin.
TEST(CourseValues, WhereAnObstacleGoesDependsOnWhatCameBefore) {
  using Choice = run::ObstacleChoice;
  // clang-format off
  const std::vector<PickCase> cases = {
      // name; difficulty, meter, levels from and to, after an edge, after a set; draws; pick
      {"a long spike on level ground may hang in slot 0",
       run::kNormal, 100, 0, 0, false, false, {2, 0}, {Choice::LongSpike, 0, false}},
      {"a long spike on a rise before 1000 m leaves slot 0",
       run::kNormal, 999, 0, 1, false, false, {2, 0, 1}, {Choice::LongSpike, 2, false}},
      {"from 1000 m a long spike on a rise may stay in slot 0",
       run::kNormal, 1000, 0, 1, false, false, {2, 0}, {Choice::LongSpike, 0, false}},
      {"a long spike after a far-end obstacle leaves slot 0",
       run::kNormal, 100, 0, 0, true, false, {2, 0, 0}, {Choice::LongSpike, 1, false}},
      {"a long spike one level down stays in slot 1",
       run::kNormal, 100, 1, 0, false, false, {2, 1}, {Choice::LongSpike, 1, false}},
      {"a long spike two levels down goes to the far end",
       run::kNormal, 100, 2, 0, false, false, {2, 1}, {Choice::LongSpike, 2, false}},
      {"a long spike down behind a far-end obstacle goes to the far end",
       run::kNormal, 100, 1, 0, true, false, {2, 0}, {Choice::LongSpike, 2, false}},
      {"a long spike down behind a far-end obstacle may stay at the far end",
       run::kNormal, 100, 3, 0, true, false, {2, 2}, {Choice::LongSpike, 2, false}},
      {"a standing obstacle on a rise goes to the far end",
       run::kNormal, 100, 0, 1, false, false, {3, 1}, {Choice::Enemy, 2, false}},
      {"a hanging tall block on a rise stays",
       run::kHard, 100, 0, 1, false, false, {6, 0}, {Choice::HangingTallBlock, 0, false}},
      {"early on Easy a spike is a block",
       run::kEasy, 499, 0, 0, false, false, {0, 0}, {Choice::Block, 0, false}},
      {"from 500 m on Easy a spike stays a spike",
       run::kEasy, 500, 0, 0, false, false, {0, 0}, {Choice::Spike, 0, false}},
      {"after a set a Normal block goes to the far end",
       run::kNormal, 100, 0, 0, false, true, {1, 1}, {Choice::Block, 2, true}},
      {"after a set a Hard block leaves slot 0 for slot 1 or 2",
       run::kHard, 100, 0, 0, false, true, {1, 0, 1}, {Choice::Block, 2, true}},
      {"after a set a tall enemy in slot 1 stays",
       run::kNormal, 100, 0, 0, false, true, {4, 1}, {Choice::TallEnemy, 1, true}},
  };
  // clang-format on
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    run::CourseState course = quietCourse();
    course.mAfterEdge = c.afterEdge;
    course.mAfterSet = c.afterSet;
    ScriptedDraws draws(c.draws);
    // The height already chosen for the new segment. Its difference from the field height tells a
    // rise from a drop: level 0 to level 1 is 0 to 180.
    const auto newHeight = static_cast<float>(c.toLevel * run::kLevelHeight);
    EXPECT_EQ(run::pickObstacle(course, runAt(c.meter, c.fromLevel * run::kLevelHeight),
                                c.difficulty, newHeight, draws.source()),
              c.pick);
    EXPECT_EQ(draws.left(), 0u);
    // The after-set flag lives on in the returned pick, since the course has lost it by now and a
    // later rule may still depend on it.
    EXPECT_FALSE(course.mAfterEdge);  // read once, by this obstacle
    EXPECT_FALSE(course.mAfterSet);
  }
}

// ---- Whole seeded courses against the course's rules --------------------------------------------

struct CourseRun {
  const char* name;
  int difficulty;
  bool secret;          // the secret variant's rates and speed
  // Enemies are absent on Easy, and on Hard the breakable and tall blocks take the place of the
  // metal block.
  std::set<int> kinds;  // the kinds this difficulty may place
};

bool isFish(const Placement& placement) {
  return placement.kind == run::kKindFish;
}

// Finds the first band whose end is not below the distance, so the tables must be in rising order
// and the last band must cover the longest run; otherwise the result of the search could not be
// dereferenced. The spans give the three tables one common type.
const run::StreakLimit& obstacleLimitAt(int difficulty, float meter) {
  const auto limits =
      difficulty == run::kEasy     ? std::span<const run::StreakLimit>(run::kEasyStreaks)
      : difficulty == run::kNormal ? std::span<const run::StreakLimit>(run::kNormalStreaks)
                                   : std::span<const run::StreakLimit>(run::kHardStreaks);
  return *std::ranges::find_if(limits,
                               [meter](const auto& limit) { return meter <= limit.upToMeter; });
}

// Plays 4000 segments per run as the game would: plan a segment, test it against the state before
// it, then move height, distance and speed checks on. The fixed seed yields the same course each
// time, so a failure can be repeated.
TEST(CourseValues, SeededCoursesKeepTheCourseRules) {
  const std::vector<CourseRun> runs = {
      {"Easy", run::kEasy, false, {4, 5, 8, 9}},
      {"Normal", run::kNormal, false, {2, 3, 4, 5, 8, 9}},
      {"Hard", run::kHard, false, {2, 3, 4, 5, 6, 7, 8}},
      {"secret Normal", run::kNormal, true, {2, 3, 4, 5, 8, 9}},
  };
  for (const CourseRun& r : runs) {
    SCOPED_TRACE(r.name);
    std::mt19937 generator(1234);
    const run::DrawBelow draw = [&generator](int range) {
      return static_cast<int>(generator() % static_cast<unsigned>(range));
    };
    const run::Rates rates =
        r.secret ? run::kSecretRates : run::kStartRates[static_cast<std::size_t>(r.difficulty)];
    run::CourseState course;
    course.mRateFish = rates.fish;
    course.mRateHeight = rates.height;
    course.mRateObstacle = rates.obstacle;
    course.mLevelMeterNext = static_cast<int>(run::kMetersPerCheck);
    run::RunState state = runAt(0, 0);
    // The speed sets the distance between checks and so how fast the rates move in the course of
    // the run.
    state.mSpeed = r.secret ? run::kSpeedSecret : run::kSpeedStart;
    // Hard's streak limits are 1, the secret rates 10000: every random segment is due.
    const bool alwaysDue = r.difficulty == run::kHard || r.secret;
    // Counts by the step that a random segment leaves pending: 1 for a double block, 2, 6 or 10
    // for the three sets.
    std::map<int, int> setsStarted;
    int dryRandomSegments = 0;
    for (int segment = 0; segment < 4000; ++segment) {
      SCOPED_TRACE(testing::Message() << "segment " << segment << " at " << state.mMeter << " m");
      // The rules depend on what was pending before the segment, and nextSegment overwrites it.
      const run::CourseState before = course;
      const run::SegmentPlan plan = run::nextSegment(course, state, r.difficulty, draw);
      const auto height = static_cast<int>(plan.height);
      // Assertions stop at the first broken rule. The state is carried forward, so later segments
      // would only repeat the same failure.
      ASSERT_TRUE(height % run::kLevelHeight == 0 && height >= 0 &&
                  height <= run::kTopLevel * run::kLevelHeight);
      ASSERT_LE(height, state.mFieldHeight + run::kLevelHeight) << "a rise of more than a level";
      for (const Placement& object : plan.objects) {
        ASSERT_TRUE(r.kinds.contains(object.kind)) << object;
      }
      const bool inSet = before.mSetStep >= run::kSetFirstStep;
      if (before.mSetStep == run::kStepPiece) {
        ASSERT_EQ(height, state.mFieldHeight + run::kLevelHeight);
        // The piece is placed before any fish, which is why the first object is the one to look
        // at.
        ASSERT_EQ(plan.objects.front().x, 0);
      } else if (inSet) {
        ASSERT_EQ(height, state.mFieldHeight) << "a set keeps its height";
        ASSERT_TRUE(std::ranges::none_of(plan.objects, isFish)) << "a set carries no fish";
      } else {
        // The spike set may begin with a segment that shows no spike, so a pending step is
        // accepted as its obstacle.
        const bool obstacle =
            !std::ranges::all_of(plan.objects, isFish) || course.mSetStep != run::kNoSet;
        if (course.mSetStep != run::kNoSet) {
          ++setsStarted[course.mSetStep];
        }
        if (before.mAfterSet) {
          ASSERT_LE(height, state.mFieldHeight) << "no rise right after a set";
        }
        if (alwaysDue) {
          ASSERT_TRUE(obstacle) << "every random segment has an obstacle";
          // After a set the height may stay, for example on the ground, where a rise is barred and
          // no drop is left.
          if (!before.mAfterSet) {
            ASSERT_NE(height, state.mFieldHeight) << "every random segment changes height";
          }
        }
        dryRandomSegments = obstacle ? 0 : dryRandomSegments + 1;
        // Strictly below the limit: with limit 5 at most four random segments in a row go without
        // an obstacle. The distance must still be the one the segment was planned at, so it is
        // moved on only after this.
        ASSERT_LT(dryRandomSegments, obstacleLimitAt(r.difficulty, state.mMeter).obstacle);
        // Applies to random segments only; a set brings its own spikes and is tested in the branch
        // above.
        if (state.mMeter < run::kRules[static_cast<std::size_t>(r.difficulty)].spikeFromMeter) {
          ASSERT_TRUE(std::ranges::none_of(plan.objects, [](const Placement& object) {
            return object.kind == run::kKindSpike;
          })) << "no spikes this early";
        }
      }
      // nextSegment leaves this to its caller. Without it the next rise would be measured from an
      // old height.
      state.mFieldHeight = height;
      state.mMeter += run::kSegmentWidth * run::kMetersPerUnit;
      // Repeats until no check is left behind the current distance, so a segment that covers more
      // than one check is handled too.
      while (run::checkSpeed(course, state, r.difficulty).passed) {
      }
    }
    // Long enough to have met the step piece and every set this difficulty has.
    EXPECT_GT(setsStarted[run::kStepPiece], 0);
    EXPECT_GT(setsStarted[run::kSetFirstStep], 0);
    // The sets lie one after the other, four steps each, so the enemy set starts at 6 and the wall
    // set at 10. Reading a missing key adds a count of 0, which is what the comparison needs.
    EXPECT_EQ(setsStarted[run::kSetFirstStep + run::kSetLength] > 0, r.difficulty != run::kEasy);
    EXPECT_EQ(setsStarted[run::kSetFirstStep + 2 * run::kSetLength] > 0,
              r.difficulty == run::kHard);
  }
}

// ---- Speed checks over whole runs ------------------------------------------------------------

struct SpeedRun {
  const char* name;
  int difficulty;
  float startSpeed;
  // Only the checks that change the speed are listed. A check missing here must leave it alone,
  // which covers the multiples of five after the cap and the whole run that starts at it.
  std::map<int, float> rises;  // check number -> the speed it sets
};

// Walks 50 checks by jumping from one to the next. On Easy the first rise is 135, the next two are
// 90 and the last three 45, which ends at 1270.
TEST(CourseValues, TheSpeedRisesEveryFifthCheckUpToTheCapAndTheRatesFollow) {
  const std::vector<SpeedRun> runs = {
      {"Easy",
       run::kEasy,
       820,
       {{5, 955}, {10, 1045}, {15, 1135}, {20, 1180}, {25, 1225}, {30, 1270}}},
      {"Normal",
       run::kNormal,
       820,
       {{5, 955}, {10, 1045}, {15, 1135}, {20, 1180}, {25, 1225}, {30, 1270}}},
      {"Hard",
       run::kHard,
       820,
       {{5, 910}, {10, 1000}, {15, 1090}, {20, 1135}, {25, 1180}, {30, 1225}, {35, 1270}}},
      {"secret mode starts at the cap", run::kNormal, 1270, {}},
  };
  for (const SpeedRun& r : runs) {
    SCOPED_TRACE(r.name);
    run::CourseState course;
    course.mLevelMeterNext = 50;
    course.mRateHeight = 5000;
    course.mRateObstacle = 5000;
    run::RunState state = runAt(0, 0);
    state.mSpeed = r.startSpeed;
    // What a check without a rise adds to the rates; it depends on the difficulty, while the loss
    // at a rise does not.
    const run::RateChange calm =
        run::kRateChangeWithoutRise[static_cast<std::size_t>(r.difficulty)];
    for (int check = 1; check <= 50; ++check) {
      SCOPED_TRACE(testing::Message() << "check " << check);
      const float speed = state.mSpeed;
      const run::CourseState before = course;
      state.mMeter = static_cast<float>(course.mLevelMeterNext);
      // Standing exactly on the mark is not enough. The distance has to exceed it, which the extra
      // half meter below achieves.
      EXPECT_FALSE(run::checkSpeed(course, state, r.difficulty).passed) << "not before the check";
      state.mMeter += 0.5f;
      const run::SpeedCheck result = run::checkSpeed(course, state, r.difficulty);
      const auto rise = r.rises.find(check);
      const bool rose = rise != r.rises.end();
      EXPECT_EQ(result, (run::SpeedCheck{.passed = true, .speedUp = rose}));
      EXPECT_EQ(course.mLevelCount, check);
      EXPECT_EQ(state.mSpeed, rose ? rise->second : speed);
      // The gap grows with the speed, 50 m at 820 and about 77 m at 1270, so checks stay about
      // equally far apart in time. At check 5 on Easy, 250 + 58.2 is stored as 308.
      EXPECT_EQ(
          course.mLevelMeterNext,
          static_cast<int>(static_cast<float>(before.mLevelMeterNext) + state.mSpeed / 820 * 50));
      if (rose) {
        // No lower stop here, so several rises may push a rate below 0, where only the miss limits
        // still bring obstacles and height changes.
        EXPECT_EQ(course.mRateObstacle, before.mRateObstacle - 700);
        EXPECT_EQ(course.mRateHeight, before.mRateHeight - 500);
      } else {
        // The upper stop is 10000, where each roll already hits.
        EXPECT_EQ(course.mRateObstacle, std::min(before.mRateObstacle + calm.obstacle, 10000));
        EXPECT_EQ(course.mRateHeight, std::min(before.mRateHeight + calm.height, 10000));
      }
    }
    EXPECT_EQ(state.mSpeed, 1270);
  }
}

}  // namespace
