// The endless course's generator as functions over its state: given the course state, the run's
// distance and height and the difficulty, each recycled ground segment gets its new height and
// the obstacles and fish to stand on it, and the speed check moves the rates and the speed. The
// draws come from the source the caller gives (the run's is the engine's one random source), in
// the order the rules make them: replays depend on it. Nothing here touches a node, so tests
// drive it on bare values, and the run screen creates the nodes from what it returns.
#pragma once

#include <functional>
#include <vector>

#include "game/run_state.h"
#include "game/run_tables.h"

namespace pawsprint::run {

/// A uniform draw in 0 ... range - 1 (range > 0), as the generator makes its choices; the run
/// passes `engine::randomBelow`.
using DrawBelow = std::function<int(int range)>;

/// A recycled segment as the generator made it: its new height (y) and its objects, in segment
/// coordinates and in the order they are placed (the order of the segment's children).
struct SegmentPlan {
  float height = 0;
  std::vector<Placement> objects;
};

/// Sets, streaks and level checks back to a fresh course's; the rates, the next speed check and
/// the set variant stay.
void resetGenerator(CourseState& course);

/// The next segment behind the rightmost one, for a run at `run.mMeter` whose last segment
/// stands at `run.mFieldHeight`: a step piece, the next step of a scripted set, or a random
/// segment, then fish where a slot is free. Advances `course`.
SegmentPlan nextSegment(CourseState& course, const RunState& run, int difficulty,
                        const DrawBelow& draw);

/// The new height of a random segment: the last one's unless `due`, else a new level that rises
/// at most one (none right after a set) and may drop any number.
float rollHeight(const CourseState& course, const RunState& run, bool due, const DrawBelow& draw);

/// An obstacle's choice and slot (0-2), and whether the segment before ended a set.
struct ObstaclePick {
  ObstacleChoice choice;
  int slot;
  bool afterSet;
  bool operator==(const ObstaclePick&) const = default;
};

/// Rolls the obstacle of a random segment rising (or dropping) from `run.mFieldHeight` to
/// `newHeight` and keeps it clear of where the cat lands or arrives; clears the edge and set
/// flags it reads.
ObstaclePick pickObstacle(CourseState& course, const RunState& run, int difficulty, float newHeight,
                          const DrawBelow& draw);

/// What a speed check did.
struct SpeedCheck {
  bool passed = false;   // the distance had reached the check
  bool speedUp = false;  // the speed rose below the cap: the sign and its sound
  bool operator==(const SpeedCheck&) const = default;
};

/// The speed check after each frame step: past `mLevelMeterNext` the rates move, and every
/// fifth check the speed (`run.mSpeed`) rises, up to the cap.
SpeedCheck checkSpeed(CourseState& course, RunState& run, int difficulty);

}  // namespace pawsprint::run
