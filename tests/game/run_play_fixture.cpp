/*
 * Helpers that bring a run to the point where a case can begin, then shape its course by writing
 * straight into the running screen. startRun comes first, since quietCourse and segmentAhead work
 * on the screen it builds. quietCourse goes before segmentAhead, because it sets every segment
 * back to height 0.
 */
#include "tests/game/run_play_fixture.h"

#include "engine/scene/director.h"
#include "game/run_tables.h"

namespace testing_support {

namespace run = pawsprint::run;

pawsprint::SCENEGame& RunPlayTest::startRun(const RunSetup& setup) {
  build(setup);
  advance(kUntilRunning);
  frames(1);
  EXPECT_EQ(game->state().mActionState, pawsprint::run::ActionState::Running);
  return *game;
}

void RunPlayTest::quietCourse() {
  for (engine::Layer* segment : game->mLayerObjectRoot) {
    game->deleteFieldObject(*segment);
    segment->setPositionY(0);
  }
  game->stateForTesting().mFieldHeight = 0;
  game->courseForTesting().mRateFish = 0;
  game->courseForTesting().mRateHeight = 0;
  game->courseForTesting().mRateObstacle = 0;
  game->courseForTesting().mKeepHeightCount = 0;
  game->courseForTesting().mNoObstacleCount = 0;
  game->courseForTesting().mNoFishCount = 0;
  game->courseForTesting().mSetStep = run::kNoSet;
}

engine::Node& RunPlayTest::segmentAhead(int index, float ahead, int height) {
  const float bodyFront = run::kCharaX + 70 + 90;
  // Solved from x + 25 = bodyFront + ahead: with ahead 100 the segment starts at kCharaX + 235.
  const float x = bodyFront + ahead - 25;
  // The others keep their cyclic order around it, so the course stays continuous.
  for (int offset = -2; offset <= 2; ++offset) {
    // The + 5 keeps the sum from going negative: index 0 with offset -2 gives segment 3.
    const auto other = static_cast<std::size_t>((index + offset + 5) % 5);
    game->mLayerObjectRoot[other]->setPositionX(x +
                                                run::kSegmentWidth * static_cast<float>(offset));
  }
  engine::Node& segment = *game->mLayerObjectRoot[static_cast<std::size_t>(index)];
  segment.setPositionY(static_cast<float>(height));
  return segment;
}

void RunPlayTest::flickBy(engine::Vec2 by, int id) {
  const engine::Vec2 from{1024, 700};
  touchDown(from, id);
  touchMove(from + by, id);
}

}  // namespace testing_support
