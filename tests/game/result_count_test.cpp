// The result's count-up on bare values: the frames each count-up takes, the phases and cues of
// whole count-ups with and without a record or a bonus, the exact totals they end on, and the
// skip from every moment.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/result_count.h"

namespace pawsprint::run {
// Exercises the result's count-up as plain values, without a scene or a clock. A count begins with
// startResult and waits for the bubble; finishCue ends the cue under way and starts the next
// phase, and stepResult returns the count one frame later along with the cue that frame raised.
// The tests pass the returned count back in each time, so the order of steps and finished cues is
// entirely theirs. skipResult can replace this path at any moment by the final values. The stream
// operators let failures print phases, cues and labels in readable form.
std::ostream& operator<<(std::ostream& out, ResultPhase phase) {
  return out << "phase " << number(phase);
}
std::ostream& operator<<(std::ostream& out, ResultCue cue) {
  return out << "cue " << static_cast<int>(cue);
}
// Has to live in the namespace of ResultLabels, because GoogleTest finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const ResultLabels& shown) {
  return out << "meters " << shown.meters << ", fish " << shown.fish << ", best " << shown.best
             << ", held " << shown.held << (shown.skipButton ? ", skip up" : ", skip gone");
}
}  // namespace pawsprint::run

namespace {

namespace run = pawsprint::run;
using run::ResultCue;
using run::ResultPhase;

/// The count-up as it stands once the bubble is in: the distance counts.
run::ResultCount counting(const run::ResultFigures& figures) {
  // Finishing the bubble is what moves the count from waiting to the distance phase.
  return run::finishCue(run::startResult(figures), ResultCue::Bubble, figures);
}

/// Steps the current phase to its end; the values counted in each frame are kept.
struct Phase {
  std::vector<int> values;
  // The cue of the phase's last frame, as each step overwrites it.
  ResultCue cue = ResultCue::None;
};
// Advances the caller's count in place until its phase changes. The frame that changes the phase
// is still recorded, so values ends with the final figure and its size is the number of frames
// taken. The limit of 1000 frames keeps a phase that never ends from hanging the test.
Phase stepPhase(run::ResultCount& count, const run::ResultFigures& figures,
                int run::ResultLabels::*label) {
  Phase phase;
  const ResultPhase counted = count.mResultPhase;
  for (int frame = 0; frame < 1000 && count.mResultPhase == counted; ++frame) {
    const run::ResultStep step = run::stepResult(count, figures);
    count = step.count;
    phase.values.push_back(count.mResultShown.*label);
    phase.cue = step.cue;
  }
  return phase;
}

struct CountCase {
  int target;
  int frames;
  int step;
};

// The step is the target divided by 40, rounded down, but at least 1 for a target above 0. For 999
// it is 24: 41 frames reach 984 and the 42nd stops on 999 instead of 1008. Below 80 the step stays
// 1, so 79 takes 79 frames, and a distance of 0 still takes one frame.
TEST(ResultCount, EachCountUpTakesAboutFortyFramesInEqualSteps) {
  const std::vector<CountCase> cases = {
      {0, 1, 0},   {1, 1, 1},   {30, 30, 1},   {39, 39, 1},    {40, 40, 1},
      {79, 79, 1}, {80, 40, 2}, {999, 42, 24}, {1000, 40, 25}, {123456, 41, 3086},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.target);
    // The old best is out of reach of each target, so the phase ends with a pause and not a record
    // stamp.
    const run::ResultFigures figures{.meters = c.target, .maxMeterBefore = 1 << 30};
    run::ResultCount count = counting(figures);
    const Phase phase = stepPhase(count, figures, &run::ResultLabels::meters);
    ASSERT_EQ(static_cast<int>(phase.values.size()), c.frames);
    // Leaves out the last frame, which may be shorter than a full step.
    for (std::size_t frame = 0; frame + 1 < phase.values.size(); ++frame) {
      EXPECT_EQ(phase.values[frame], c.step * static_cast<int>(frame + 1));
    }
    EXPECT_EQ(phase.values.back(), c.target);  // the last step stops on the target
    EXPECT_EQ(count.mResultPhase, ResultPhase::Waiting);
    EXPECT_EQ(phase.cue, ResultCue::Pause);
  }
}

struct FlowCase {
  const char* name;
  run::ResultFigures figures;
  std::vector<ResultCue> cues;  // what follows the distance, the fish and the bonus
  // In the order meters, fish, best, held, skip button. Held is the catfood from before plus the
  // fish gained, as in 5 + 110 = 115.
  run::ResultLabels end;
};

// The distance must be greater than the old best to be a record: 300 against 300 gives a pause,
// 301 gives the stamp. A bonus phase follows only where fishGained exceeds fish, so the other
// cases finish straight after the fish.
TEST(ResultCount, AWholeCountUpGoesThroughItsPhasesAndEndsOnTheExactTotals) {
  const std::vector<FlowCase> cases = {
      {"no record, no bonus",
       {.meters = 120, .fish = 7, .fishGained = 7, .maxMeterBefore = 300, .catfoodBefore = 50},
       {ResultCue::Pause, ResultCue::Finished},
       {120, 7, 300, 57, false}},
      {"an equal distance is no record",
       {.meters = 300, .fish = 7, .fishGained = 7, .maxMeterBefore = 300, .catfoodBefore = 50},
       {ResultCue::Pause, ResultCue::Finished},
       {300, 7, 300, 57, false}},
      {"a new record",
       {.meters = 301, .fish = 7, .fishGained = 7, .maxMeterBefore = 300, .catfoodBefore = 50},
       {ResultCue::NewRecordStamp, ResultCue::Finished},
       {301, 7, 301, 57, false}},
      {"a record and a bonus",
       {.meters = 1000, .fish = 50, .fishGained = 110, .maxMeterBefore = 10, .catfoodBefore = 5},
       {ResultCue::NewRecordStamp, ResultCue::BonusStamp, ResultCue::Finished},
       {1000, 110, 1000, 115, false}},
      {"a bonus on no fish is none",
       {.meters = 0, .fish = 0, .fishGained = 0, .maxMeterBefore = 0, .catfoodBefore = 9},
       {ResultCue::Pause, ResultCue::Finished},
       {0, 0, 0, 9, false}},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const run::ResultFigures& figures = c.figures;
    run::ResultCount count = run::startResult(figures);
    EXPECT_EQ(count.mResultShown,
              (run::ResultLabels{0, 0, figures.maxMeterBefore, figures.catfoodBefore, true}));
    // Until the bubble is finished, a step must return the count unchanged.
    EXPECT_EQ(run::stepResult(count, figures).count, count) << "waiting for the bubble";
    count = run::finishCue(count, ResultCue::Bubble, figures);
    ASSERT_EQ(count.mResultPhase, ResultPhase::Meters);

    std::vector<ResultCue> cues;
    // The label to watch in each phase. The bonus has no label of its own and counts further on
    // the fish.
    const std::vector<int run::ResultLabels::*> counted = {
        &run::ResultLabels::meters, &run::ResultLabels::fish, &run::ResultLabels::fish};
    for (std::size_t phase = 0; phase < c.cues.size(); ++phase) {
      const Phase stepped = stepPhase(count, figures, counted[phase]);
      cues.push_back(stepped.cue);
      if (counted[phase] == &run::ResultLabels::fish) {
        // Held moves along with the fish and not just at the end: in the bonus case it is 55 after
        // the fish and 115 after the bonus.
        EXPECT_EQ(count.mResultShown.held, count.mResultShown.fish + figures.catfoodBefore);
      }
      // Nothing follows this cue, so it is not passed to finishCue.
      if (stepped.cue == ResultCue::Finished) {
        break;
      }
      if (phase == 0) {
        // A new best appears only once the stamp's cue is finished, so here the label still shows
        // the old one even after a record.
        EXPECT_EQ(count.mResultShown.best, figures.maxMeterBefore) << "the stamp comes first";
      }
      EXPECT_TRUE(count.mResultShown.skipButton);
      count = run::finishCue(count, stepped.cue, figures);
      EXPECT_EQ(count.mResultPhase, phase == 0 ? ResultPhase::Fish : ResultPhase::FishBonus);
    }
    EXPECT_EQ(cues, c.cues);
    EXPECT_EQ(count.mResultShown, c.end);
    EXPECT_EQ(count.mResultPhase, ResultPhase::Waiting);
    EXPECT_EQ(run::stepResult(count, figures).count, count) << "nothing counts after the end";
  }
}

// The step comes from the total of 110, giving 2, and not from the 60 fish still to add, which
// would give 1. Counting on from 50, the values are 52, 54 and so on up to 110, in 30 frames.
TEST(ResultCount, TheBonusCountsOnFromTheFishCaughtInStepsOfAFortiethOfTheTotal) {
  const run::ResultFigures figures{.meters = 10, .fish = 50, .fishGained = 110, .catfoodBefore = 3};
  run::ResultCount count = counting(figures);
  stepPhase(count, figures, &run::ResultLabels::meters);
  count = run::finishCue(count, ResultCue::Pause, figures);
  stepPhase(count, figures, &run::ResultLabels::fish);
  count = run::finishCue(count, ResultCue::BonusStamp, figures);
  const Phase bonus = stepPhase(count, figures, &run::ResultLabels::fish);
  std::vector<int> expected;
  for (int fish = 52; fish <= 110; fish += 2) {
    expected.push_back(fish);
  }
  EXPECT_EQ(bonus.values, expected);
  EXPECT_EQ(count.mResultShown.held, 113);
}

struct SkipCase {
  const char* name;
  int framesAfterBubble;  // -1: before the bubble is in
  ResultCue pending;      // the cue under way when the skip comes, ended afterwards
};

TEST(ResultCount, ASkipFromAnyMomentShowsTheFinalValuesAndNothingCountsAfterIt) {
  const run::ResultFigures figures{
      .meters = 400, .fish = 40, .fishGained = 88, .maxMeterBefore = 399, .catfoodBefore = 1000};
  // The caller hands this amount to skipResult, and it need not match the figures: 1000 + 88 is
  // 1088, and the other 100 is known only to the caller.
  constexpr int kHeldNow = 1188;  // the fish paid, with a trophy's bonus of 100
  // The frame numbers follow from the figures. The distance of 400 takes 40 frames in steps of 10,
  // and the 40 fish take 40 more in steps of 1. The bonus goes from 40 to 88 in steps of 2, so
  // frame 100 falls inside it.
  const std::vector<SkipCase> cases = {
      {"before the bubble is in", -1, ResultCue::Bubble},
      {"in the first frame of the distance", 0, ResultCue::None},
      {"halfway through the distance", 20, ResultCue::None},
      {"during the record stamp", 40, ResultCue::NewRecordStamp},
      {"halfway through the fish", 60, ResultCue::None},
      {"during the bonus stamp", 80, ResultCue::BonusStamp},
      {"halfway through the bonus", 100, ResultCue::None},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    run::ResultCount count = run::startResult(figures);
    if (c.framesAfterBubble >= 0) {
      count = run::finishCue(count, ResultCue::Bubble, figures);
    }
    // Each cue ends at once, but the one of the last frame.
    for (int frame = 0; frame < c.framesAfterBubble; ++frame) {
      const run::ResultStep step = run::stepResult(count, figures);
      const bool last = frame + 1 == c.framesAfterBubble;
      // Only the last frame's cue is compared with the case; earlier frames compare with
      // themselves.
      EXPECT_EQ(step.cue, last ? c.pending : step.cue);
      // The last frame's cue is left unfinished, so the skip arrives while the stamp is still
      // under way.
      count = last ? step.count : run::finishCue(step.count, step.cue, figures);
    }
    count = run::skipResult(count, figures, kHeldNow);
    const run::ResultLabels final{400, 88, 400, kHeldNow, false};
    EXPECT_EQ(count.mResultShown, final);
    EXPECT_TRUE(count.mResultSkipped);
    EXPECT_EQ(count.mResultPhase, ResultPhase::Waiting);
    // The second skip passes 0 as the held amount, so it would show if it were not ignored.
    EXPECT_EQ(run::skipResult(count, figures, 0), count) << "a second skip";

    // What was under way ends; its phase starts, and counts nothing.
    count = run::finishCue(count, c.pending, figures);
    // Long enough for a full count-up of any phase with these figures, the longest being 40
    // frames.
    for (int frame = 0; frame < 100; ++frame) {
      const run::ResultStep step = run::stepResult(count, figures);
      EXPECT_EQ(step.cue, ResultCue::None);
      count = step.count;
    }
    EXPECT_EQ(count.mResultShown, final);
  }
}

TEST(ResultCount, ASkipWithoutARecordOrABonusKeepsTheBest) {
  const run::ResultFigures figures{
      .meters = 50, .fish = 3, .fishGained = 3, .maxMeterBefore = 60, .catfoodBefore = 7};
  // The skip comes before the first frame of the distance. As 50 does not beat 60, the best stays,
  // and held is the 10 passed in.
  const run::ResultCount count = run::skipResult(counting(figures), figures, 10);
  EXPECT_EQ(count.mResultShown, (run::ResultLabels{50, 3, 60, 10, false}));
}

}  // namespace
