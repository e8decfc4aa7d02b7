// The tutorial's script as data: where it stops for a page or a gesture lesson, what each page's
// OK button does, the fixed course, and the field objects' boxes that differ from a run's.
#pragma once

#include <array>
#include <optional>

#include "game/run_tables.h"

namespace pawsprint::tutorial {

inline constexpr int kPageCount = 20;
inline constexpr int kLessonCount = 8;
/// The page shown after the cat's hit; its button leaves the tutorial.
inline constexpr int kLastPage = 20;

// ---- The cat --------------------------------------------------------------------------------

inline constexpr const char* kCatFolder = "data/pic/Charactor/aqua/";
inline constexpr const char* kCatArmature = "ANIMCharaNoRide";
inline constexpr float kJumpSpeed = run::jumpSpeed(run::kEasy);  // the tutorial plays Easy's
inline constexpr float kJumpGravity = 8500;
inline constexpr float kFallGravity = 5000;
inline constexpr int kJumpMax = 2;  // one jump in the air
inline constexpr float kActionTime = 0.9f;
inline constexpr float kSpeedStart = 820;

// ---- Backgrounds -----------------------------------------------------------------------------

/// The fixed backgrounds, unscaled: the morning sky over the mountains.
inline constexpr run::BackgroundPair kSky = run::kSkies[run::kSkyMorning];
inline constexpr run::BackgroundPair kFront = run::kFronts[run::kStageMountain];
inline constexpr run::BackgroundPair kBack =
    run::kBacksByQuality[run::kTopQuality][run::kStageMountain];
/// The pairs stand a whole 2048 apart, where the run's overlap by one unit.
inline constexpr float kBackgroundWidth = 2048;

// ---- Gesture lessons --------------------------------------------------------------------------

/// The gesture a lesson waits for; the value is also the gesture picture's index.
enum class Lesson { Jump = 0, Slide = 1, Attack = 2, Shield = 3 };
inline constexpr int kLessonKinds = 4;
/// A finger must move this far (design units) in any direction to flick.
inline constexpr float kFlickThreshold = 100;
/// Only these fingers are followed.
inline constexpr int kTouchIds = 2;

/// The gesture pictures in the order of Lesson, in data/pic/picTutorial/ (English in en/).
inline constexpr const char* kGestureFolder = "data/pic/picTutorial/";
inline constexpr std::array<const char*, kLessonKinds> kGesturePictures = {
    "tutorialJump.png", "tutorialSliding.png", "tutorialAttack.png", "tutorialDeffense.png"};

// ---- The script -------------------------------------------------------------------------------

/// One rule of the script: when the meter passes `meter` (strictly, or reaching it) while the
/// page shown last or the lessons completed are `expected`, open a page or start a lesson.
struct ScriptRule {
  float meter;
  bool strictlyPast;
  bool watchesPage;  // compares mPopupStep; else mLessonCount
  int expected;
  int page;  // the page to open, or 0 for a lesson
  Lesson lesson;
};

inline constexpr std::array<ScriptRule, 16> kScript = {{
    {20, true, true, 0, 1, Lesson::Jump},
    {40, false, false, 0, 0, Lesson::Jump},
    {55, true, true, 5, 6, Lesson::Jump},
    // The pair of jumps: the second comes while the cat is still in the air.
    {66, false, false, 1, 0, Lesson::Jump},
    {69, false, false, 2, 0, Lesson::Jump},
    {85, true, true, 6, 7, Lesson::Jump},
    {93, false, false, 3, 0, Lesson::Slide},
    {115, true, true, 7, 8, Lesson::Jump},
    {127, false, false, 4, 0, Lesson::Jump},
    {128, false, false, 5, 0, Lesson::Slide},
    {140, true, true, 8, 9, Lesson::Jump},
    {151, false, false, 6, 0, Lesson::Attack},
    {175, true, true, 10, 11, Lesson::Jump},
    {189, false, false, 7, 0, Lesson::Shield},
    {205, true, true, 12, 13, Lesson::Jump},
    {230, true, true, 13, 14, Lesson::Jump},
}};

// ---- Pages ------------------------------------------------------------------------------------

/// What a page's OK button does.
enum class PageTurn { Next, SkipOne, Close, Leave };

struct Page {
  bool opensGroup;  // the layout opens (unfolds) with this page; the others only change picture
  PageTurn turn;
};

/// Pages 1 to 20 (index 0 is page 1). Pages 3 and 16 are skipped over and never shown.
inline constexpr std::array<Page, kPageCount> kPages = {{
    {true, PageTurn::Next},      // 1
    {false, PageTurn::SkipOne},  // 2
    {false, PageTurn::Next},     // 3
    {false, PageTurn::Next},     // 4
    {false, PageTurn::Close},    // 5: the first jump lesson follows
    {true, PageTurn::Close},     // 6: the jump in the air
    {true, PageTurn::Close},     // 7: the slide
    {true, PageTurn::Close},     // 8: up a step and under a spike
    {true, PageTurn::Next},      // 9
    {false, PageTurn::Close},    // 10: the attack
    {true, PageTurn::Next},      // 11
    {false, PageTurn::Close},    // 12: the shield
    {true, PageTurn::Close},     // 13: the fish
    {true, PageTurn::Next},      // 14
    {false, PageTurn::SkipOne},  // 15
    {false, PageTurn::Next},     // 16
    {false, PageTurn::Next},     // 17
    {false, PageTurn::Next},     // 18
    {false, PageTurn::Close},    // 19: the run goes on until a hit
    {true, PageTurn::Leave},     // 20
}};

/// The page entry of `page`, or nothing outside 1-20.
constexpr std::optional<Page> pageAt(int page) {
  if (page < 1 || page > kPageCount) {
    return std::nullopt;
  }
  return kPages[static_cast<std::size_t>(page - 1)];
}

// ---- The course ---------------------------------------------------------------------------------

/// Objects the recycled segment receives when the count of recycled segments reaches `segment`.
struct CourseStop {
  int segment;
  std::array<run::Placement, 12> objects;  // unused places have kind 0
  std::optional<int> height;               // the ground's new height, if it changes
};

/// The fish of the course: three rows of three and a roof of three.
inline constexpr std::array<run::Placement, 12> kFishField = {{
    {run::kKindFish, 40, 150},
    {run::kKindFish, 135, 150},
    {run::kKindFish, 230, 150},
    {run::kKindFish, 40, 190},
    {run::kKindFish, 135, 190},
    {run::kKindFish, 230, 190},
    {run::kKindFish, 40, 230},
    {run::kKindFish, 135, 230},
    {run::kKindFish, 230, 230},
    {run::kKindFish, 87, 270},
    {run::kKindFish, 183, 270},
    {run::kKindFish, 135, 310},
}};

inline constexpr std::array<CourseStop, 8> kCourse = {{
    {2, {{{run::kKindMetalBlock, 0, 150}}}, std::nullopt},
    {5, {{{run::kKindSpike, 0, 150}}}, std::nullopt},
    {8, {{{run::kKindLongSpike, 0, 300}}}, std::nullopt},
    {12, {{{run::kKindLongSpike, 0, 300}}}, 180},
    {15, {{{run::kKindEnemy, 0, 150}, {run::kKindTallEnemy, 295, 150}}}, std::nullopt},
    {19, {{{run::kKindBlock, 0, 150}, {run::kKindTallBlock, 295, 150}}}, std::nullopt},
    {22, kFishField, std::nullopt},
    // Only a slide passes under it: after the last lesson it is what ends the tutorial.
    {26, {{{run::kKindLongSpike, 0, 300}}}, std::nullopt},
}};

// ---- Field objects ----------------------------------------------------------------------------

/// The run's object kinds with the tutorial's boxes: wider enemies standing on the ground, a
/// narrower spike top and a wider long spike, full-size fish.
inline constexpr std::array<run::ObjectKind, run::kKindCount> kObjectKinds = [] {
  auto kinds = run::kObjectKinds;
  auto kind = [&kinds](int k) -> run::ObjectKind& { return kinds[run::kindIndex(k)]; };
  kind(run::kKindEnemy).main = {0, 0, 140, 215};
  kind(run::kKindEnemy).pictureY = 0;
  kind(run::kKindTallEnemy).main = {0, 0, 150, 750};
  kind(run::kKindTallEnemy).pictureY = 0;
  kind(run::kKindSpike).main = {145, 25, 40, 180};
  kind(run::kKindSpike).damage = {55, 54, 100, 120};
  kind(run::kKindLongSpike).damage = {55, 54, 150, 946};
  kind(run::kKindFish).scale = 1;
  return kinds;
}();

}  // namespace pawsprint::tutorial
