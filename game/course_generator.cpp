// The endless course: once a segment is off screen it moves behind the rightmost one with a new
// height, an obstacle or a scripted set, and fish; every 50 m the course gets harder.
#include "game/course_generator.h"

#include <algorithm>
#include <array>
#include <span>

namespace pawsprint::run {
namespace {

// Builds the endless course as plain data, one segment at a time, and raises its difficulty with
// distance. SegmentMaker chooses by mSetStep between a step piece, a step of a scripted set and a
// random segment, notes which slots are taken, and then looks for a free one for fish. A random
// segment rolls its height before its obstacle, and the obstacle may set mSetStep and so decide
// what the next segments are. The flags mAfterEdge and mAfterSet carry the end of one segment over
// to later ones until pickObstacle consumes them. The speed check moves the rates that the random
// rolls are compared with.
std::span<const StreakLimit> streakLimits(int difficulty) {
  switch (difficulty) {
    case kEasy:
      return kEasyStreaks;
    case kNormal:
      return kNormalStreaks;
    default:
      return kHardStreaks;
  }
}

const StreakLimit& streakLimitAt(int difficulty, float meter) {
  const auto limits = streakLimits(difficulty);
  // Takes the first entry whose limit is not yet passed, so the entries must stand in rising order
  // of upToMeter. A distance equal to a limit still belongs to that entry, and beyond the last one
  // the last entry goes on applying.
  const auto found = std::find_if(limits.begin(), limits.end(), [meter](const StreakLimit& limit) {
    return meter <= limit.upToMeter;
  });
  return found != limits.end() ? *found : limits.back();
}

float speedRiseAt(int difficulty, int check) {
  const std::span<const SpeedStep> steps = difficulty == kHard
                                               ? std::span<const SpeedStep>(kHardSpeedSteps)
                                               : std::span<const SpeedStep>(kEasyNormalSpeedSteps);
  const auto found = std::find_if(steps.begin(), steps.end(), [check](const SpeedStep& step) {
    return check <= step.upToCheck;
  });
  return found != steps.end() ? found->rise : steps.back().rise;
}

const DifficultyRules& rulesOf(int difficulty) {
  // The difficulty is used directly as an index, so it must name a row of the table.
  return kRules[static_cast<std::size_t>(difficulty)];
}

/// One recycled segment in the making: the state it advances, the slots taken so far and the
/// objects placed.
class SegmentMaker {
 public:
  SegmentMaker(CourseState& course, const RunState& run, int difficulty, const DrawBelow& draw)
      : course_(course),
        run_(run),
        difficulty_(difficulty),
        rules_(rulesOf(difficulty)),
        draw_(draw) {}

  // Callable only on a temporary, because it moves the plan out and the maker is spent afterwards.
  SegmentPlan make() && {
    if (course_.mSetStep == kStepPiece) {
      plan_.height = placeStepPiece();
    } else if (course_.mSetStep >= kSetFirstStep && course_.mSetStep <= kSetLastStep) {
      placeSetStep();
      // With all slots taken no fish fit into a set, but placeFishGroup still makes its first draw
      // and updates the fish count.
      slots_.fill(true);
      plan_.height = static_cast<float>(run_.mFieldHeight);
    } else {
      plan_.height = placeRandomSegment();
    }
    placeFishGroup();
    return std::move(plan_);
  }

 private:
  void place(int kind, float x, float y) { plan_.objects.push_back({kind, x, y}); }

  /// True with a chance of one in `outOf`; draws a value only when asked.
  bool oneIn(int outOf) { return draw_(outOf) == 0; }

  float placeStepPiece();
  void placeSetStep();
  float placeRandomSegment();
  void placeObstacle(float newHeight);
  void placeFishGroup();

  CourseState& course_;
  const RunState& run_;
  int difficulty_;
  const DifficultyRules& rules_;
  const DrawBelow& draw_;
  std::array<bool, kSlotCount> slots_{};  // true where something stands
  SegmentPlan plan_;
};

float SegmentMaker::placeStepPiece() {
  // The wall draw is made only where the rules allow a wall, so the number of draws depends on the
  // difficulty.
  const bool wall = rules_.stepPieceMayBeWall && draw_(2) == 0;
  if (wall) {
    place(kKindTallBlock, 0, kGroundY);
  } else {
    place(kKindLongSpike, 0, kHangingY);
  }
  // A step piece lasts one segment. It takes slot 0 alone, leaving the other slots to fish, and
  // stands exactly one level above the last segment.
  course_.mSetStep = kNoSet;
  slots_[0] = true;
  return static_cast<float>(run_.mFieldHeight + kLevelHeight);
}

void SegmentMaker::placeSetStep() {
  // Sets lie one after another in mSetStep: kSetFirstStep + kSetLength is set 1, phase 0, which is
  // where a tall enemy starts its set.
  const int set = (course_.mSetStep - kSetFirstStep) / kSetLength;
  const int phase = (course_.mSetStep - kSetFirstStep) % kSetLength;
  if (phase == 0) {
    // Drawn once per set and kept in the course state, so all segments of the set follow the same
    // variant. The spike set has no variant and draws nothing.
    course_.mSetVariant = set == kSetSpike ? 0 : draw_(2);
  }
  if (set != kSetSpike && course_.mSetVariant == 1) {
    const int other = set == kSetEnemy ? rules_.blockKind : kKindTallBlock;
    int threshold = kVariantThresholdStart;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const float x = kSlotWidth * static_cast<float>(slot);
      // Each tall enemy makes the next one less likely and each other object makes it more likely,
      // which evens out the mix. The threshold starts afresh in every segment.
      if (draw_(kVariantRollRange) < threshold) {
        place(kKindTallEnemy, x, kGroundY);
        threshold -= kVariantThresholdStep;
      } else {
        place(other, x, kGroundY);
        threshold += kVariantThresholdStep;
      }
    }
  } else {
    for (const Placement& placement :
         kSetSteps[static_cast<std::size_t>(set)][static_cast<std::size_t>(phase)]) {
      // Kind 0 marks an unused entry of the table.
      if (placement.kind != 0) {
        plan_.objects.push_back(placement);
      }
    }
  }
  if (phase == kSetLength - 1) {
    course_.mSetStep = kNoSet;
    // Both flags protect the segments after the set: the height cannot rise, and the next obstacle
    // is moved away from the arriving cat.
    course_.mAfterSet = true;
    course_.mAfterEdge = true;
  } else {
    ++course_.mSetStep;
  }
}

float SegmentMaker::placeRandomSegment() {
  // Both rolls are drawn before either is judged, so their order and number do not depend on the
  // outcome.
  const int obstacleRoll = draw_(static_cast<int>(kRollRange));
  const int heightRoll = draw_(static_cast<int>(kRollRange));
  bool obstacleDue = obstacleRoll < course_.mRateObstacle;
  course_.mNoObstacleCount = obstacleDue ? 0 : course_.mNoObstacleCount + 1;
  bool heightDue = heightRoll < course_.mRateHeight;
  course_.mKeepHeightCount = heightDue ? 0 : course_.mKeepHeightCount + 1;

  // Streak limits: a long enough run of misses counts as a hit.
  const StreakLimit& limit = streakLimitAt(difficulty_, run_.mMeter);
  // With a limit of 3, the first two misses count 1 and 2, and the third reaches 3 and becomes a
  // hit.
  if (course_.mKeepHeightCount >= limit.height) {
    course_.mKeepHeightCount = 0;
    heightDue = true;
  }
  if (course_.mNoObstacleCount >= limit.obstacle) {
    course_.mNoObstacleCount = 0;
    obstacleDue = true;
  }

  // Must come before placeObstacle: the obstacle's slot depends on the rise, and rollHeight reads
  // mAfterSet, which pickObstacle clears. Without an obstacle the flags stay set for the next
  // segment.
  const float height = rollHeight(course_, run_, heightDue, draw_);
  if (obstacleDue) {
    placeObstacle(height);
  }
  return height;
}

void SegmentMaker::placeObstacle(float newHeight) {
  // The pick hands back afterSet because the flag in the course state is already cleared by now.
  const auto [choice, slot, afterSet] = pickObstacle(course_, run_, difficulty_, newHeight, draw_);
  const float meter = run_.mMeter;
  const float slotX = kSlotWidth * static_cast<float>(slot);
  const bool farEnd = slot == 2;
  bool placed = true;

  switch (choice) {
    case ObstacleChoice::Spike:
      // The distance is tested first, so no value is drawn before the set is possible.
      if (meter > rules_.spikeSet.beyondMeter && oneIn(rules_.spikeSet.outOf)) {
        course_.mSetStep = kSetFirstStep;  // the spike set instead, from the next segment
        // Nothing stands here then, so the slot stays free for fish.
        placed = false;
      } else {
        place(kKindSpike, slotX, kGroundY);
        course_.mAfterEdge = farEnd;
      }
      break;
    case ObstacleChoice::Block: {
      const bool doubleAllowed = farEnd && newHeight < kBlockFarMaxHeight &&
                                 (rules_.doubleBlockAfterSet || !afterSet) &&
                                 meter > rules_.doubleBlock.beyondMeter;
      if (doubleAllowed && oneIn(rules_.doubleBlock.outOf)) {
        for (const float x : kDoubleBlockX) {
          place(rules_.blockKind, x, kGroundY);
        }
        // The pair also takes the middle slot; slot 2 is marked at the end as for any placed
        // obstacle. The next segment is then the step piece, one level higher.
        slots_[1] = true;
        course_.mSetStep = kStepPiece;
      } else {
        place(rules_.blockKind, slotX, kGroundY);
        course_.mAfterEdge = farEnd && rules_.blockKind == kKindMetalBlock;
      }
      break;
    }
    case ObstacleChoice::LongSpike:
      place(kKindLongSpike, slotX, kHangingY);
      // A long spike at the far end is treated like the end of a set, so the next segment cannot
      // rise.
      course_.mAfterSet = farEnd;
      break;
    case ObstacleChoice::Enemy:
      if (meter >= rules_.enemyOnBlock.beyondMeter && !(slot == 1 && afterSet) &&
          oneIn(rules_.enemyOnBlock.outOf)) {
        place(rules_.blockKind, slotX, kGroundY);
        place(kKindEnemy, slotX + kOnBlockDx, kOnBlockY);
        course_.mAfterEdge = farEnd;
      } else {
        place(kKindEnemy, slotX, kGroundY);
      }
      break;
    case ObstacleChoice::TallEnemy:
      place(kKindTallEnemy, slotX, kGroundY);
      // Unlike the spike set, this one starts after the obstacle has been placed, so the tall
      // enemy stands in front of its set.
      if (meter > kEnemySetChance.beyondMeter && oneIn(kEnemySetChance.outOf)) {
        course_.mSetStep = kSetFirstStep + kSetLength;
      }
      break;
    case ObstacleChoice::TallBlock:
      place(kKindTallBlock, slotX, kGroundY);
      if (meter > kWallSetChance.beyondMeter && oneIn(kWallSetChance.outOf)) {
        course_.mSetStep = kSetFirstStep + 2 * kSetLength;
      }
      break;
    case ObstacleChoice::HangingTallBlock:
      place(kKindTallBlock, slotX, kHangingY);
      break;
  }
  if (placed) {
    slots_[static_cast<std::size_t>(slot)] = true;
  }
}

void SegmentMaker::placeFishGroup() {
  const bool anyFree = std::find(slots_.begin(), slots_.end(), false) != slots_.end();
  bool due = draw_(static_cast<int>(kRollRange)) < course_.mRateFish;
  if (due) {
    course_.mNoFishCount = 0;
  } else {
    // A drought of fish ends by force, but only where a group fits.
    const int drought = course_.mLevelCount > kFishDroughtFastAfterLevel ? kFishDroughtLimitFast
                                                                         : kFishDroughtLimit;
    // The count from before this miss is compared: with a limit of 5, the sixth miss in a row
    // forces a group. If no slot is free the count keeps growing, and a later miss with room is
    // forced.
    const int before = course_.mNoFishCount++;
    if (before >= drought && anyFree) {
      due = true;
      course_.mNoFishCount = 0;
    }
  }
  if (!due || !anyFree) {
    return;
  }

  // Two draws make one row twice as likely as none or two.
  int rows = draw_(2) + draw_(2);
  if (course_.mLevelCount > kFishExtraRowAfterLevel) {
    ++rows;
  }
  if (rules_.fishExtraRowChance > 0 && draw_(10) < rules_.fishExtraRowChance) {
    ++rows;
  }
  // A group has no negative rows: with none left it is only its roof.
  rows = std::max(0, rows + rules_.fishRowsExtra);

  int slot = draw_(kSlotCount);
  // Ends because a free slot was confirmed above. From a taken slot 2 it wraps round to slot 0.
  while (slots_[static_cast<std::size_t>(slot)]) {
    slot = (slot + 1) % kSlotCount;
  }
  // One group in fishShapes is high: it starts further up and has one more row, but no roof.
  const bool high = draw_(rules_.fishShapes) == 0;
  float base = kFishBaseY;
  if (high) {
    ++rows;
    base = kFishHighBaseY;
  }

  const float x0 = kSlotWidth * static_cast<float>(slot);
  const float bottom = base + kGroundY;
  for (int row = 0; row < rows; ++row) {
    const float y = bottom + kFishRowHeight * static_cast<float>(row);
    for (const float dx : kFishRowX) {
      place(kKindFish, x0 + dx, y);
    }
  }
  if (!high) {
    // The roof sits right above the rows. With two rows it is at bottom plus two row heights, and
    // its single top fish one row height higher.
    const float roofY = bottom + kFishRowHeight * static_cast<float>(rows);
    for (const float dx : kFishRoofX) {
      place(kKindFish, x0 + dx, roofY);
    }
    place(kKindFish, x0 + kFishRoofTopX, roofY + kFishRowHeight);
  }
}

}  // namespace

void resetGenerator(CourseState& course) {
  course.mAfterEdge = false;
  course.mAfterSet = false;
  // Without this a fresh course could begin in the middle of a set.
  course.mSetStep = kNoSet;
  course.mLevelCount = 0;
  course.mKeepHeightCount = 0;
  course.mNoObstacleCount = 0;
  course.mNoFishCount = 0;
}

SegmentPlan nextSegment(CourseState& course, const RunState& run, int difficulty,
                        const DrawBelow& draw) {
  return SegmentMaker(course, run, difficulty, draw).make();
}

float rollHeight(const CourseState& course, const RunState& run, bool due, const DrawBelow& draw) {
  if (!due) {
    return static_cast<float>(run.mFieldHeight);
  }
  // Never more than one level up; right after a set, not up at all.
  const int level = run.mFieldHeight / kLevelHeight;
  const int rise = course.mAfterSet ? 0 : 1;
  // From level 1 below the top the draw gives 0, 1 or 2, and a 1 is drawn again as 0 or 2. After a
  // set it gives 0 or 1, and the second draw may keep level 1. Level 0 rises unless a set has just
  // ended, and the top level drops.
  const int choices = std::min(level + 2, kTopLevel + 1) - (course.mAfterSet ? 1 : 0);
  int next = draw(choices);
  if (next == level) {
    if (level == 0) {
      next = level + rise;
    } else if (level == kTopLevel) {
      next = level - 1;
    } else {
      next = draw(2) == 0 ? level - 1 : level + rise;
    }
  }
  return static_cast<float>(next * kLevelHeight);
}

ObstaclePick pickObstacle(CourseState& course, const RunState& run, int difficulty, float newHeight,
                          const DrawBelow& draw) {
  const DifficultyRules& rules = rulesOf(difficulty);
  const float meter = run.mMeter;
  const int rise = (static_cast<int>(newHeight) - run.mFieldHeight) / kLevelHeight;
  const bool afterSet = course.mAfterSet;
  course.mAfterSet = false;
  // p: a long spike may stay in slot 0; q: it need not move to the far end.
  bool p = false;
  bool q = false;
  // After a drop the cat lands further in. One level down without an edge before it, a long spike
  // only has to leave slot 0; after an edge or a deeper drop it must go to slot 2.
  if (rise <= -1) {
    p = course.mAfterEdge;
    q = !course.mAfterEdge && rise == -1;
  } else {
    p = !course.mAfterEdge && (rise != 1 || meter >= kRiseKeepsSlotUntilMeter);
    q = true;
  }
  course.mAfterEdge = false;

  using Choice = ObstacleChoice;
  // obstacleChoices cuts the list off: only the first that many choices of the enum can be drawn.
  auto choice = static_cast<Choice>(draw(rules.obstacleChoices));
  int slot = draw(kSlotCount);
  if (choice == Choice::Spike && meter < rules.spikeFromMeter) {
    choice = Choice::Block;  // no spikes early on the gentler difficulties
  }

  // Keep the obstacle clear of where the cat lands or arrives.
  const bool standing = choice != Choice::LongSpike && choice != Choice::HangingTallBlock;
  // On a segment one level up, an obstacle standing on the ground goes to the far slot, leaving
  // room to arrive.
  if (standing && rise == 1 && slot < 2) {
    slot = 2;
  }
  if (afterSet && choice != Choice::LongSpike) {
    const bool toFarEnd =
        choice == Choice::Spike || (choice == Choice::Block && rules.blockMovesOutAfterSet);
    if (toFarEnd) {
      slot = std::max(slot, 2);
    } else if (slot == 0) {
      // The other kinds need only leave slot 0, so they move to slot 1 or 2 and keep a slot they
      // already have there.
      slot = 1 + draw(2);
    }
  }
  if (choice == Choice::LongSpike) {
    // Without q the spike goes straight to slot 2, whatever p says; p decides only whether slot 0
    // may be kept when q holds.
    if (!q && slot < 2) {
      slot = 2;
    } else if (slot == 0 && !p) {
      slot = 1 + draw(2);
    }
  }
  return {choice, slot, afterSet};
}

SpeedCheck checkSpeed(CourseState& course, RunState& run, int difficulty) {
  if (run.mMeter <= static_cast<float>(course.mLevelMeterNext)) {
    return {};
  }
  SpeedCheck check{.passed = true};
  ++course.mLevelCount;
  const float before = run.mSpeed;
  if (course.mLevelCount % kChecksPerRise == 0) {
    const float next = run.mSpeed + speedRiseAt(difficulty, course.mLevelCount);
    // At the cap: no sign, no sound.
    check.speedUp = next <= kSpeedMax;
    run.mSpeed = std::min(next, kSpeedMax);
  }
  // The gap grows with the speed, the new one if it has just risen: at twice kSpeedStart it is two
  // times kMetersPerCheck. It is added to the last mark, not to the distance run.
  course.mLevelMeterNext = static_cast<int>(static_cast<float>(course.mLevelMeterNext) +
                                            run.mSpeed / kSpeedStart * kMetersPerCheck);

  // Compares the speeds instead of the check's number, so a rise due at the cap, where the speed
  // stays the same, changes the rates as a check without a rise does.
  if (before < run.mSpeed) {
    course.mRateObstacle += kRateChangeAtRise.obstacle;
    course.mRateHeight += kRateChangeAtRise.height;
  } else {
    const RateChange& change = kRateChangeWithoutRise[static_cast<std::size_t>(difficulty)];
    course.mRateObstacle = std::min(course.mRateObstacle + change.obstacle, kRateCap);
    course.mRateHeight = std::min(course.mRateHeight + change.height, kRateCap);
  }
  return check;
}

}  // namespace pawsprint::run
