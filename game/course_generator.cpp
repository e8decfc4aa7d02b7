// The endless course: segments scroll left and, once off screen, move behind the rightmost one
// with a new height, an obstacle or a scripted set, and fish.
#include <algorithm>
#include <span>

#include "engine/core/random.h"
#include "engine/scene/sprite.h"
#include "game/run_tables.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

/// True with a chance of one in `outOf`; draws a value only when asked.
bool oneIn(int outOf) {
  return engine::randomBelow(outOf) == 0;
}

std::span<const run::StreakLimit> streakLimits(int difficulty) {
  switch (difficulty) {
    case run::kEasy:
      return run::kEasyStreaks;
    case run::kNormal:
      return run::kNormalStreaks;
    default:
      return run::kHardStreaks;
  }
}

const run::StreakLimit& streakLimitAt(int difficulty, float meter) {
  const auto limits = streakLimits(difficulty);
  const auto found =
      std::find_if(limits.begin(), limits.end(),
                   [meter](const run::StreakLimit& limit) { return meter <= limit.upToMeter; });
  return found != limits.end() ? *found : limits.back();
}

}  // namespace

void SCENEGame::resetGeneratorState() {
  mAfterEdge = false;
  mAfterSet = false;
  mSetStep = run::kNoSet;
  mLevelCount = 0;
  mKeepHeightCount = 0;
  mNoObstacleCount = 0;
  mNoFishCount = 0;
}

void SCENEGame::updatelayerObjectRoot(engine::Node& segment, float dt) {
  float y = segment.getPositionY();
  if (scrollSegment(segment, dt)) {
    Slots slots{};
    if (mSetStep == run::kStepPiece) {
      y = placeStepPiece(segment, slots);
    } else if (mSetStep >= run::kSetFirstStep && mSetStep <= run::kSetLastStep) {
      placeSetStep(segment);
      slots.fill(true);
      y = static_cast<float>(mFieldHeight);
    } else {
      y = placeRandomSegment(segment, slots);
    }
    placeFishGroup(segment, slots);
  }
  segment.setPositionY(y);
  mFieldHeight = static_cast<int>(y);
}

float SCENEGame::placeStepPiece(engine::Node& segment, Slots& slots) {
  const bool wall = run::kRules[static_cast<std::size_t>(mGameDifficulty)].stepPieceMayBeWall &&
                    engine::randomBelow(2) == 0;
  if (wall) {
    addFieldObject(run::kKindTallBlock, segment, {0, run::kGroundY});
  } else {
    addFieldObject(run::kKindLongSpike, segment, {0, run::kHangingY});
  }
  mSetStep = run::kNoSet;
  slots[0] = true;
  return static_cast<float>(mFieldHeight + run::kLevelHeight);
}

void SCENEGame::placeSetStep(engine::Node& segment) {
  const int set = (mSetStep - run::kSetFirstStep) / run::kSetLength;
  const int phase = (mSetStep - run::kSetFirstStep) % run::kSetLength;
  if (phase == 0) {
    mSetVariant = set == run::kSetSpike ? 0 : engine::randomBelow(2);
  }
  if (set != run::kSetSpike && mSetVariant == 1) {
    const int other = set == run::kSetEnemy
                          ? run::kRules[static_cast<std::size_t>(mGameDifficulty)].blockKind
                          : run::kKindTallBlock;
    int threshold = run::kVariantThresholdStart;
    for (int slot = 0; slot < run::kSlotCount; ++slot) {
      const engine::Vec2 at{run::kSlotWidth * static_cast<float>(slot), run::kGroundY};
      if (engine::randomBelow(run::kVariantRollRange) < threshold) {
        addFieldObject(run::kKindTallEnemy, segment, at);
        threshold -= run::kVariantThresholdStep;
      } else {
        addFieldObject(other, segment, at);
        threshold += run::kVariantThresholdStep;
      }
    }
  } else {
    for (const run::Placement& placement :
         run::kSetSteps[static_cast<std::size_t>(set)][static_cast<std::size_t>(phase)]) {
      if (placement.kind != 0) {
        addFieldObject(placement.kind, segment, {placement.x, placement.y});
      }
    }
  }
  if (phase == run::kSetLength - 1) {
    mSetStep = run::kNoSet;
    mAfterSet = true;
    mAfterEdge = true;
  } else {
    ++mSetStep;
  }
}

float SCENEGame::placeRandomSegment(engine::Node& segment, Slots& slots) {
  const int obstacleRoll = engine::randomBelow(static_cast<int>(run::kRollRange));
  const int heightRoll = engine::randomBelow(static_cast<int>(run::kRollRange));
  bool obstacleDue = obstacleRoll < mRateObstacle;
  mNoObstacleCount = obstacleDue ? 0 : mNoObstacleCount + 1;
  bool heightDue = heightRoll < mRateHeight;
  mKeepHeightCount = heightDue ? 0 : mKeepHeightCount + 1;

  // Streak limits: a long enough run of misses counts as a hit.
  const run::StreakLimit& limit = streakLimitAt(mGameDifficulty, mMeter);
  if (mKeepHeightCount >= limit.height) {
    mKeepHeightCount = 0;
    heightDue = true;
  }
  if (mNoObstacleCount >= limit.obstacle) {
    mNoObstacleCount = 0;
    obstacleDue = true;
  }

  const float height = rollHeight(heightDue);
  if (obstacleDue) {
    placeObstacle(segment, height, slots);
  }
  return height;
}

float SCENEGame::rollHeight(bool due) {
  if (!due) {
    return static_cast<float>(mFieldHeight);
  }
  // Never more than one level up; right after a set, not up at all.
  const int level = mFieldHeight / run::kLevelHeight;
  const int rise = mAfterSet ? 0 : 1;
  const int choices = std::min(level + 2, run::kTopLevel + 1) - (mAfterSet ? 1 : 0);
  int next = engine::randomBelow(choices);
  if (next == level) {
    if (level == 0) {
      next = level + rise;
    } else if (level == run::kTopLevel) {
      next = level - 1;
    } else {
      next = engine::randomBelow(2) == 0 ? level - 1 : level + rise;
    }
  }
  return static_cast<float>(next * run::kLevelHeight);
}

SCENEGame::ObstaclePick SCENEGame::pickObstacle(float newHeight) {
  const run::DifficultyRules& rules = run::kRules[static_cast<std::size_t>(mGameDifficulty)];
  const int rise = (static_cast<int>(newHeight) - mFieldHeight) / run::kLevelHeight;
  const bool afterSet = mAfterSet;
  mAfterSet = false;
  // p: a long spike may stay in slot 0; q: it need not move to the far end.
  bool p = false;
  bool q = false;
  if (rise <= -1) {
    p = mAfterEdge;
    q = !mAfterEdge && rise == -1;
  } else {
    p = !mAfterEdge && (rise != 1 || mMeter >= run::kRiseKeepsSlotUntilMeter);
    q = true;
  }
  mAfterEdge = false;

  using Choice = run::ObstacleChoice;
  auto choice = static_cast<Choice>(engine::randomBelow(rules.obstacleChoices));
  int slot = engine::randomBelow(run::kSlotCount);
  if (choice == Choice::Spike && mMeter < rules.spikeFromMeter) {
    choice = Choice::Block;  // no spikes early on the gentler difficulties
  }

  // Keep the obstacle clear of where the cat lands or arrives.
  const bool standing = choice != Choice::LongSpike && choice != Choice::HangingTallBlock;
  if (standing && rise == 1 && slot < 2) {
    slot = 2;
  }
  if (afterSet && choice != Choice::LongSpike) {
    const bool toFarEnd =
        choice == Choice::Spike || (choice == Choice::Block && rules.blockMovesOutAfterSet);
    if (toFarEnd) {
      slot = std::max(slot, 2);
    } else if (slot == 0) {
      slot = 1 + engine::randomBelow(2);
    }
  }
  if (choice == Choice::LongSpike) {
    if (!q && slot < 2) {
      slot = 2;
    } else if (slot == 0 && !p) {
      slot = 1 + engine::randomBelow(2);
    }
  }
  return {choice, slot, afterSet};
}

void SCENEGame::placeObstacle(engine::Node& segment, float newHeight, Slots& slots) {
  const run::DifficultyRules& rules = run::kRules[static_cast<std::size_t>(mGameDifficulty)];
  const auto [choice, slot, afterSet] = pickObstacle(newHeight);
  const float slotX = run::kSlotWidth * static_cast<float>(slot);
  const engine::Vec2 onGround{slotX, run::kGroundY};
  const engine::Vec2 hanging{slotX, run::kHangingY};
  const engine::Vec2 onBlock{slotX + run::kOnBlockDx, run::kOnBlockY};
  const bool farEnd = slot == 2;
  bool placed = true;

  switch (choice) {
    case run::ObstacleChoice::Spike:
      if (mMeter > rules.spikeSet.beyondMeter && oneIn(rules.spikeSet.outOf)) {
        mSetStep = run::kSetFirstStep;  // the spike set instead, from the next segment
        placed = false;
      } else {
        addFieldObject(run::kKindSpike, segment, onGround);
        mAfterEdge = farEnd;
      }
      break;
    case run::ObstacleChoice::Block: {
      const bool doubleAllowed = farEnd && newHeight < run::kBlockFarMaxHeight &&
                                 (rules.doubleBlockAfterSet || !afterSet) &&
                                 mMeter > rules.doubleBlock.beyondMeter;
      if (doubleAllowed && oneIn(rules.doubleBlock.outOf)) {
        for (const float x : run::kDoubleBlockX) {
          addFieldObject(rules.blockKind, segment, {x, run::kGroundY});
        }
        slots[1] = true;
        mSetStep = run::kStepPiece;
      } else {
        addFieldObject(rules.blockKind, segment, onGround);
        mAfterEdge = farEnd && rules.blockKind == run::kKindMetalBlock;
      }
      break;
    }
    case run::ObstacleChoice::LongSpike:
      addFieldObject(run::kKindLongSpike, segment, hanging);
      mAfterSet = farEnd;
      break;
    case run::ObstacleChoice::Enemy:
      if (mMeter >= rules.enemyOnBlock.beyondMeter && !(slot == 1 && afterSet) &&
          oneIn(rules.enemyOnBlock.outOf)) {
        addFieldObject(rules.blockKind, segment, onGround);
        addFieldObject(run::kKindEnemy, segment, onBlock);
        mAfterEdge = farEnd;
      } else {
        addFieldObject(run::kKindEnemy, segment, onGround);
      }
      break;
    case run::ObstacleChoice::TallEnemy:
      addFieldObject(run::kKindTallEnemy, segment, onGround);
      if (mMeter > run::kEnemySetChance.beyondMeter && oneIn(run::kEnemySetChance.outOf)) {
        mSetStep = run::kSetFirstStep + run::kSetLength;
      }
      break;
    case run::ObstacleChoice::TallBlock:
      addFieldObject(run::kKindTallBlock, segment, onGround);
      if (mMeter > run::kWallSetChance.beyondMeter && oneIn(run::kWallSetChance.outOf)) {
        mSetStep = run::kSetFirstStep + 2 * run::kSetLength;
      }
      break;
    case run::ObstacleChoice::HangingTallBlock:
      addFieldObject(run::kKindTallBlock, segment, hanging);
      break;
  }
  if (placed) {
    slots[static_cast<std::size_t>(slot)] = true;
  }
}

void SCENEGame::placeFishGroup(engine::Node& segment, const Slots& slots) {
  const run::DifficultyRules& rules = run::kRules[static_cast<std::size_t>(mGameDifficulty)];
  const bool anyFree = std::find(slots.begin(), slots.end(), false) != slots.end();
  bool due = engine::randomBelow(static_cast<int>(run::kRollRange)) < mRateFish;
  if (due) {
    mNoFishCount = 0;
  } else {
    // A drought of fish ends by force, but only where a group fits.
    const int drought = mLevelCount > run::kFishDroughtFastAfterLevel ? run::kFishDroughtLimitFast
                                                                      : run::kFishDroughtLimit;
    const int before = mNoFishCount++;
    if (before >= drought && anyFree) {
      due = true;
      mNoFishCount = 0;
    }
  }
  if (!due || !anyFree) {
    return;
  }

  int rows = engine::randomBelow(2) + engine::randomBelow(2);
  if (mLevelCount > run::kFishExtraRowAfterLevel) {
    ++rows;
  }
  if (rules.fishExtraRowChance > 0 && engine::randomBelow(10) < rules.fishExtraRowChance) {
    ++rows;
  }
  // A group has no negative rows: with none left it is only its roof.
  rows = std::max(0, rows + rules.fishRowsExtra);

  int slot = engine::randomBelow(run::kSlotCount);
  while (slots[static_cast<std::size_t>(slot)]) {
    slot = (slot + 1) % run::kSlotCount;
  }
  const bool high = engine::randomBelow(rules.fishShapes) == 0;
  float base = run::kFishBaseY;
  if (high) {
    ++rows;
    base = run::kFishHighBaseY;
  }

  const float x0 = run::kSlotWidth * static_cast<float>(slot);
  const float bottom = base + run::kGroundY;
  for (int row = 0; row < rows; ++row) {
    const float y = bottom + run::kFishRowHeight * static_cast<float>(row);
    for (const float dx : run::kFishRowX) {
      addFieldObject(run::kKindFish, segment, {x0 + dx, y});
    }
  }
  if (!high) {
    const float roofY = bottom + run::kFishRowHeight * static_cast<float>(rows);
    for (const float dx : run::kFishRoofX) {
      addFieldObject(run::kKindFish, segment, {x0 + dx, roofY});
    }
    addFieldObject(run::kKindFish, segment, {x0 + run::kFishRoofTopX, roofY + run::kFishRowHeight});
  }
}

}  // namespace pawsprint
