// A steady frame of a run allocates nothing: every heap allocation of the process is counted,
// and only the frames that regenerate a segment or raise the speed may allocate.
#include <gtest/gtest.h>

#include <array>

#include "tests/game/run_fixture.h"
#include "tests/support/allocation_counter.h"

namespace {

using SteadyFrameTest = testing_support::RunScreenTest;

TEST_F(SteadyFrameTest, OnlyRecyclingAndSpeedRisesAllocate) {
  for (const int difficulty : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
    pawsprint::SCENEGame& run = build({.difficulty = difficulty, .quality = 2});
    scrollOnly();
    int steadyFrames = 0;
    int allocatingFrames = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      std::array<float, 5> before{};
      for (std::size_t i = 0; i < 5; ++i) {
        before[i] = run.mLayerObjectRoot[i]->getPositionX();
      }
      const float speed = run.state().mSpeed;
      const std::size_t start = testing_support::allocationCount();
      run.update(1.0f / 60);
      const std::size_t made = testing_support::allocationCount() - start;
      bool recycled = false;
      for (std::size_t i = 0; i < 5; ++i) {
        recycled |= run.mLayerObjectRoot[i]->getPositionX() > before[i];
      }
      if (!recycled && run.state().mSpeed == speed) {
        ++steadyFrames;
        allocatingFrames += made > 0 ? 1 : 0;
      }
    }
    EXPECT_GT(steadyFrames, 3000);
    EXPECT_EQ(allocatingFrames, 0);
  }
}

}  // namespace
