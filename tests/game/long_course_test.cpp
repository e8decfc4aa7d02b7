// Long seeded runs of the course: the rules that must hold on every segment of any run, on each
// difficulty in both variants, and the speed steps up to the cap.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/sprite.h"
#include "tests/game/run_fixture.h"

namespace {

// Length of one step in seconds; both tests hand it straight to update().
constexpr float kFrame = 1.0f / 60;

// One run to play: `speeds` starts with the speed the run begins at and is compared for exact
// equality at the end.
struct CourseCase {
  int difficulty;
  bool secret;
  std::vector<float> speeds;  // every speed of the run, in order
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in its messages;
// the speeds are left out.
void PrintTo(const CourseCase& c, std::ostream* out) {
  *out << "difficulty " << c.difficulty << (c.secret ? ", secret" : "");
}

class LongCourseTest : public testing_support::RunScreenTest,
                       public testing::WithParamInterface<CourseCase> {};

bool hasFish(const engine::Node& segment) {
  return std::ranges::any_of(segment.getChildren(),
                             [](const auto& child) { return child->getTag() == 8; });
}

// Anything tagged neither 1 nor 8 counts, so a segment holding just those two has no obstacle.
bool hasObstacle(const engine::Node& segment) {
  return std::ranges::any_of(segment.getChildren(), [](const auto& child) {
    return child->getTag() != 1 && child->getTag() != 8;
  });
}

TEST_P(LongCourseTest, TenThousandSegmentsKeepTheCourseRules) {
  const CourseCase& c = GetParam();
  // Gives the six cases different, repeatable sequences: Easy is 1000, Hard secret 1000 + 20 + 1 =
  // 1021. It comes before build() because the construction already draws random values.
  engine::seedRandom(static_cast<std::uint64_t>(1000 + c.difficulty * 10 + (c.secret ? 1 : 0)));
  pawsprint::SCENEGame& run = build({.difficulty = c.difficulty, .secret = c.secret});
  scrollOnly();
  const bool everySegmentChanges = c.difficulty == 2 || c.secret;

  // The starting speed goes in first, so a secret run that never changes speed still yields
  // {1270}.
  std::vector<float> speeds = {run.state().mSpeed};
  int recycled = 0;
  int setSegments = 0;
  int signsShown = 0;
  while (recycled < 10000) {
    // Positions are kept from before the step: scrolling moves a segment left, so one found
    // further right afterwards has been recycled.
    std::array<float, 5> before{};
    const engine::Node* rightmost = run.mLayerObjectRoot[0];
    for (std::size_t i = 0; i < 5; ++i) {
      before[i] = run.mLayerObjectRoot[i]->getPositionX();
      if (before[i] > rightmost->getPositionX()) {
        rightmost = run.mLayerObjectRoot[i];
      }
    }
    const int previousHeight = static_cast<int>(rightmost->getPositionY());
    // The set state is read before update(), since generating a segment may move it on and the
    // checks need the state the segment was made from.
    const int setStep = run.course().mSetStep;
    const bool afterSet = run.course().mAfterSet;
    const float speed = run.state().mSpeed;

    run.update(kFrame);

    if (run.state().mSpeed != speed) {
      speeds.push_back(run.state().mSpeed);
      // Counts a sign that stands at its starting place with one action running in the very frame
      // the speed changes.
      if (run.mSpeedUpSign->getPositionX() == 2048 &&
          run.mSpeedUpSign->getNumberOfRunningActions() == 1) {
        ++signsShown;
      }
    }
    ASSERT_LE(run.state().mSpeed, 1270);
    for (std::size_t i = 0; i < 5; ++i) {
      const engine::Node& segment = *run.mLayerObjectRoot[i];
      if (segment.getPositionX() <= before[i]) {
        continue;
      }
      ++recycled;
      const int height = static_cast<int>(segment.getPositionY());
      SCOPED_TRACE(testing::Message() << "segment " << recycled << ", set step " << setStep
                                      << ", from height " << previousHeight);
      ASSERT_TRUE(height == 0 || height == 180 || height == 360 || height == 540) << height;
      // Limits climbs to one level of 180; a drop may be of any size, such as 540 to 0.
      ASSERT_LE(height - previousHeight, 180);
      if (setStep >= 2) {
        ++setSegments;
        ASSERT_EQ(height, previousHeight);
        ASSERT_FALSE(hasFish(segment));
      } else if (setStep == 1) {
        // A set opens one level up. From 540 that would be 720, which the height check above
        // rejects.
        ASSERT_EQ(height, previousHeight + 180);
      } else if (everySegmentChanges) {
        ASSERT_TRUE(height != previousHeight || afterSet);
        // Unlike setStep, this reads the step after update(): a segment that leaves the course at
        // step 2 may lack an obstacle.
        ASSERT_TRUE(hasObstacle(segment) || run.course().mSetStep == 2);
      }
    }
  }
  EXPECT_EQ(speeds, c.speeds);
  // One sign for each change of speed: 6 on Easy and Normal, 7 on Hard, none in the secret
  // variant.
  EXPECT_EQ(signsShown, static_cast<int>(c.speeds.size()) - 1);
  EXPECT_EQ(callsContaining("playEffect data/sound/SeSpeedUp.wav"), signsShown);
  EXPECT_GT(run.course().mLevelCount, 60);  // far past the cap, where no sign shows
  // Guards against a run without sets, in which the set checks would pass unused.
  EXPECT_GT(setSegments, 0);
}

constexpr std::array<const char*, 3> kDifficultyNames = {"Easy", "Normal", "Hard"};
// Rises by 135, then twice by 90, then three times by 45; Hard takes three steps of 90 and four of
// 45.
const std::vector<float> kEasyNormalSpeeds = {820, 955, 1045, 1135, 1180, 1225, 1270};
const std::vector<float> kHardSpeeds = {820, 910, 1000, 1090, 1135, 1180, 1225, 1270};

INSTANTIATE_TEST_SUITE_P(EveryDifficultyAndVariant, LongCourseTest,
                         testing::Values(CourseCase{0, false, kEasyNormalSpeeds},
                                         CourseCase{1, false, kEasyNormalSpeeds},
                                         CourseCase{2, false, kHardSpeeds},
                                         CourseCase{0, true, {1270}}, CourseCase{1, true, {1270}},
                                         CourseCase{2, true, {1270}}),
                         [](const testing::TestParamInfo<CourseCase>& info) {
                           // Test names must be unique and free of spaces and punctuation, hence
                           // "HardSecret".
                           return std::string(kDifficultyNames[info.param.difficulty]) +
                                  (info.param.secret ? "Secret" : "");
                         });

using SteadyCourseTest = testing_support::RunScreenTest;

TEST_F(SteadyCourseTest, TenMinutesOfCourseLoadNoFile) {
  for (const int difficulty : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
    pawsprint::SCENEGame& run = build(
        {.difficulty = difficulty, .weather = true, .charaEffect = true, .cat = 8, .ride = 5});
    scrollOnly();
    // Both counts are taken after build(), so files loaded by the construction are allowed and
    // later ones are not.
    const std::size_t pictures = engine::PictureCache::instance().loadCount();
    const std::size_t particles = run.particleFiles().readCount();
    // 36000 steps of 1/60 s make the ten minutes.
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
      run.update(kFrame);
    }
    // Shows that the course really moved; a run standing still would load nothing either.
    EXPECT_GT(run.state().mMeter, 5000);
    EXPECT_EQ(engine::PictureCache::instance().loadCount(), pictures);
    EXPECT_EQ(run.particleFiles().readCount(), particles);
  }
}

}  // namespace
