// The frame pacer on a made-up clock: sleeps that wake on time, late or not at all, and what the
// pacer makes of them (never back before the deadline, little yielding, a margin that follows
// the sleeps' lateness), and the delay before a frame is shown, which follows its drawing.
#include "desktop/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = desktop::FramePacer::Clock;

constexpr auto kYieldCost = 20us;  // what one yield takes on the made-up clock
constexpr auto kFrame = 16667us;

// A clock that moves only when the pacer waits: each sleep wakes the next scripted lateness
// after the time asked for, each yield takes kYieldCost.
struct MadeUpTime {
  Clock::time_point now{};
  std::vector<Clock::duration> lateness;
  std::size_t sleeps = 0;
  std::size_t yields = 0;
  std::vector<Clock::time_point> askedToWake;

  desktop::FramePacer pacer() {
    desktop::FramePacer::Waits waits;
    waits.now = [this] { return now; };
    waits.sleepUntil = [this](Clock::time_point until) {
      askedToWake.push_back(until);
      now = std::max(now, until) + (sleeps < lateness.size() ? lateness[sleeps] : 0us);
      ++sleeps;
    };
    waits.yield = [this] {
      now += kYieldCost;
      ++yields;
    };
    return desktop::FramePacer(waits);
  }
};

TEST(FramePacer, APassedDeadlineReturnsAtOnce) {
  MadeUpTime time;
  time.now += 5ms;
  desktop::FramePacer pacer = time.pacer();
  pacer.waitUntil(Clock::time_point{} + 1ms);
  EXPECT_EQ(time.sleeps, 0u);
  EXPECT_EQ(time.yields, 0u);
  EXPECT_EQ(time.now, Clock::time_point{} + 5ms);
}

TEST(FramePacer, SleepsToTheMarginAndYieldsOnlyTheRest) {
  MadeUpTime time;
  time.lateness.assign(10, 30us);
  desktop::FramePacer pacer = time.pacer();
  Clock::time_point deadline{};
  for (int frame = 0; frame < 10; ++frame) {
    deadline += kFrame;
    const auto margin = pacer.margin();
    pacer.waitUntil(deadline);
    EXPECT_EQ(time.askedToWake.back(), deadline - margin);
    EXPECT_GE(time.now, deadline);
    EXPECT_LT(time.now, deadline + kYieldCost) << "back late at frame " << frame;
  }
  // A quarter of a millisecond and a bit at most each frame, at 20 us a yield.
  EXPECT_LE(time.yields, 10u * 15u);
  EXPECT_LE(pacer.margin(), desktop::FramePacer::kLeastMargin + 30us);
}

struct LatenessCase {
  const char* name;
  Clock::duration late;         // how late every sleep wakes
  Clock::duration marginAfter;  // the margin after a second of them
};

class FramePacerMargin : public testing::TestWithParam<LatenessCase> {};

TEST_P(FramePacerMargin, FollowsHowLateSleepsWake) {
  const LatenessCase& c = GetParam();
  MadeUpTime time;
  time.lateness.assign(60, c.late);
  desktop::FramePacer pacer = time.pacer();
  Clock::time_point deadline{};
  for (int frame = 0; frame < 60; ++frame) {
    deadline += kFrame;
    pacer.waitUntil(deadline);
    ASSERT_GE(time.now, deadline);
  }
  EXPECT_EQ(pacer.margin(), c.marginAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Sleeps, FramePacerMargin,
    testing::Values(LatenessCase{"OnTime", 0us, desktop::FramePacer::kLeastMargin},
                    LatenessCase{"AMillisecondLate", 1ms, 1ms + desktop::FramePacer::kLeastMargin},
                    // Past the widest margin: the frame comes late, the yielding stays bounded.
                    LatenessCase{"FiveMillisecondsLate", 5ms, desktop::FramePacer::kMostMargin}),
    [](const testing::TestParamInfo<LatenessCase>& info) { return std::string(info.param.name); });

TEST(FramePacer, ALateWakeWidensTheMarginForAWhileOnly) {
  MadeUpTime time;
  time.lateness.assign(200, 0us);
  time.lateness[0] = 1500us;
  desktop::FramePacer pacer = time.pacer();
  Clock::time_point deadline{};
  deadline += kFrame;
  pacer.waitUntil(deadline);
  EXPECT_EQ(pacer.margin(), 1500us + desktop::FramePacer::kLeastMargin);
  for (int frame = 1; frame < 200; ++frame) {
    deadline += kFrame;
    pacer.waitUntil(deadline);
  }
  EXPECT_LT(pacer.margin(), desktop::FramePacer::kLeastMargin + 10us);
}

struct DrawingCase {
  const char* name;
  std::vector<std::chrono::microseconds> drawings;  // one a frame
  desktop::FramePacer::Duration delay;              // the showing delay after them
};

class FramePacerShowing : public testing::TestWithParam<DrawingCase> {};

TEST_P(FramePacerShowing, WaitsForTheLongestRecentDrawing) {
  const DrawingCase& c = GetParam();
  desktop::FramePacer pacer{desktop::FramePacer::Waits{}};
  for (const auto drawing : c.drawings) pacer.drew(drawing);
  EXPECT_EQ(pacer.showingDelay(kFrame), c.delay);
}

// Frames are shown sooner only slowly after a slow one: never more than a twentieth of a
// millisecond sooner than the frame before, which would count as a frame shown late.
TEST(FramePacerShowing, ComesBackSlowlyAfterASlowDrawing) {
  desktop::FramePacer pacer{desktop::FramePacer::Waits{}};
  pacer.drew(10ms);
  auto before = pacer.showingDelay(kFrame);
  for (int frame = 0; frame < 600; ++frame) {
    pacer.drew(2ms);
    const auto delay = pacer.showingDelay(kFrame);
    ASSERT_LE(before - delay, 50us) << "at frame " << frame;
    before = delay;
  }
}

std::vector<std::chrono::microseconds> steadyDrawingAfter(std::chrono::microseconds slow) {
  std::vector<std::chrono::microseconds> drawings(600, 3ms);
  drawings.front() = slow;
  return drawings;
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, FramePacerShowing,
    testing::Values(
        DrawingCase{"NoneYet", {}, desktop::FramePacer::kDrawingSpare},
        DrawingCase{"Steady", {3ms, 3ms, 3ms}, 3ms + desktop::FramePacer::kDrawingSpare},
        DrawingCase{"OneSlowJustNow", {3ms, 3ms, 8ms}, 8ms + desktop::FramePacer::kDrawingSpare},
        // Ten seconds past: it has decayed back to the steady drawing.
        DrawingCase{"OneSlowLongAgo", steadyDrawingAfter(8ms),
                    3ms + desktop::FramePacer::kDrawingSpare},
        // Slower than a frame: shown before the next step falls due all the same.
        DrawingCase{"SlowerThanAFrame", {30ms}, kFrame - desktop::FramePacer::kMostMargin}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

}  // namespace
