// The autopilot over seeded runs on each difficulty with the default cat: the distances it
// reaches hold a floor, so that a regression in the collisions or the generator shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "autopilot/autopilot.h"
#include "engine/core/random.h"
#include "engine/scene/director.h"
#include "game/run_tables.h"
#include "tests/game/run_play_fixture.h"

namespace {

namespace run = pawsprint::run;

constexpr int kRuns = 20;
constexpr double kLongestRunSeconds = 240;

struct Floor {
  int difficulty;
  int lowest;  // no run ends sooner, in meters
  int median;
};

class AutopilotTest : public testing_support::RunPlayTest,
                      public testing::WithParamInterface<Floor> {};

TEST_P(AutopilotTest, SeededRunsGoFarEnough) {
  const Floor& floor = GetParam();
  std::vector<int> meters;
  for (int seed = 1; seed <= kRuns; ++seed) {
    engine::seedRandom(static_cast<std::uint64_t>(seed * 7919 + floor.difficulty));
    pawsprint::SCENEGame& game = startRun({.difficulty = floor.difficulty});
    testing_support::Autopilot pilot(game,
                                     [](engine::TouchPhase phase, int id, engine::Vec2 point) {
                                       engine::Director::instance().dispatchTouch(phase, id, point);
                                     });
    for (int frame = 0; frame < kLongestRunSeconds * 60 && game.totals().mLife > 0; ++frame) {
      pilot.play();
      frames(1);
    }
    meters.push_back(static_cast<int>(game.state().mMeter));
  }
  std::ranges::sort(meters);
  std::string table;
  for (const int m : meters) {
    table += std::to_string(m) + " ";
  }
  RecordProperty("meters", table);
  std::printf("autopilot difficulty %d: %s\n", floor.difficulty, table.c_str());
  EXPECT_GE(meters.front(), floor.lowest);
  EXPECT_GE(meters[meters.size() / 2], floor.median);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, AutopilotTest,
                         // Measured with the course drawn from its own seed: Easy 103-1148 m
                         // (median 419), Normal 51-840 (402), Hard 42-477 (89); before, sharing
                         // the draws of the effects, Easy 167-1409 (593). The floors leave room
                         // below those.
                         testing::Values(Floor{0, 90, 400}, Floor{1, 30, 200}, Floor{2, 35, 70}));

}  // namespace
