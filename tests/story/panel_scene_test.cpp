// Every timed panel scene checked at its listed times: the panels' opacity and position and the
// sounds played since the tap that started it.
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/widget_search.h"
#include "tests/story/story_fixture.h"

namespace story_testing {
namespace {

// Checks timed comic scenes against tables of expected moments. A case opens its chapter, turns
// pages up to the tap before its scene, clears the recorded audio and taps once more. From that
// tap the test steps whole frames from one listed time to the next, reading opacity or position
// from the panel and play counts from the recorder. The scene cases share one running clock each,
// so their checks must stand in time order.
constexpr const char* kPoint = "data/sound/SePoint.wav";
constexpr const char* kPeya = "data/sound/SePeya.wav";
constexpr const char* kPeyaFalse = "data/sound/SePeyaFalse.wav";
constexpr const char* kScore = "data/sound/SeScore.wav";
constexpr const char* kKansei = "data/sound/SeKansei.wav";
constexpr const char* kJump = "data/sound/Game/SeJump01.wav";
constexpr const char* kSliding = "data/sound/Game/SeSliding01.wav";
constexpr const char* kSliding3 = "data/sound/Game/SeSliding03.wav";
constexpr const char* kBlock = "data/sound/Game/SeBlock01.wav";
constexpr const char* kFish = "data/sound/Game/SeFish01.wav";

// Decides where a check reads its value: opacity and position come from a widget on the page, a
// sound from the recorded audio calls.
enum class What { Opacity, Position, Sound };

// One expected value at one moment. The fields are shared by the three kinds of check, so a row is
// built through opacity(), at() or played(), which fill them in the right order.
struct Check {
  double time;  // seconds after the tap
  What what;
  std::string name;  // panel, or sound file
  float x;           // opacity, x, or times played
  float y = 0;
  float tolerance = 1;
};

Check opacity(double time, std::string panel, float value) {
  return {time, What::Opacity, std::move(panel), value, 0, 8};
}
// A panel at rest is held to 1 unit, but one in motion needs more. In 2B the cat goes from -900 to
// 0 between 1.25 and 2.05 s, at least about 19 units a frame at 60 frames a second, hence 22 for
// its halfway check.
Check at(double time, std::string panel, float x, float y, float tolerance = 1) {
  return {time, What::Position, std::move(panel), x, y, tolerance};
}
// The count runs from the starting tap, so it includes the sound of the page turn itself. The y
// and tolerance left at their defaults play no part, as counts are compared exactly.
Check played(double time, const char* sound, int times) {
  return {time, What::Sound, sound, static_cast<float>(times)};
}

// One timed scene and the way to reach it. The scene label serves only to name the case in a
// failure.
struct SceneCase {
  const char* scene;
  int chapter;
  // Counted from 1. Tap n brings in page n + 1, so scene 1A on tap 5 has panels named koma06.
  int tap;                    // the tap that starts it
  std::vector<Check> checks;  // in time order
};

// The fish blinks, the face comes and goes, the bandits appear, the cat notices (1A and 4C).
std::vector<Check> noticeChecks(const std::string& koma) {
  // The prefix is the only thing that differs between the two scenes, so a changed time here
  // applies to both.
  const std::string fish = koma + "_fish", face = koma + "_face", enemy = koma + "_enemy",
                    kiduki = koma + "_kiduki";
  // A sudden change is pinned by a check just before and just after it: the fish is at 0 at 1.25 s
  // and at 255 at 1.35 s. It then shows again at 2.35 and 3.35 s, adding one kPoint each time.
  // Gradual fades are also caught halfway, like the face at 128 at 3.5 s between 0 at 2.95 and 255
  // at 4.05.
  return {opacity(0.1, fish, 0),    opacity(0.1, face, 0),       opacity(0.1, enemy, 0),
          opacity(0.1, kiduki, 0),  opacity(1.25, fish, 0),      played(1.25, kPoint, 0),
          opacity(1.35, fish, 255), played(1.35, kPoint, 1),     opacity(1.85, fish, 0),
          opacity(2.35, fish, 255), played(2.35, kPoint, 2),     opacity(2.85, fish, 0),
          opacity(2.95, face, 0),   opacity(3.35, fish, 255),    played(3.35, kPoint, 3),
          opacity(3.5, face, 128),  opacity(3.85, fish, 0),      played(3.95, kPeyaFalse, 0),
          opacity(4.05, face, 255), played(4.05, kPeyaFalse, 1), opacity(5.65, face, 255),
          opacity(6.2, face, 128),  opacity(6.3, enemy, 128),    opacity(6.45, kiduki, 0),
          played(6.45, kPeya, 0),   opacity(6.55, kiduki, 255),  played(6.55, kPeya, 1),
          opacity(6.85, face, 0),   opacity(6.85, enemy, 255)};
}

// Sound counts add up within a scene. 3B expects kScore 1, 2 and 3 times as its three panels
// appear, and 4A starts at one kSliding because the turn that begins the scene plays it, with the
// scene's own following by 1.35, 2.65 and 3.95 s.
std::vector<SceneCase> sceneCases() {
  return {
      {"1A", 1, 5, noticeChecks("koma06")},
      {"2A",
       2,
       2,
       {at(0.1, "koma03_chara", 0, -600), at(0.35, "koma03_chara", 0, -600), played(0.35, kJump, 0),
        played(0.45, kJump, 1), at(0.95, "koma03_chara", 0, 0)}},
      {"2B",
       2,
       3,
       {at(0.1, "koma04_cat", -900, 0), at(1.25, "koma04_cat", -900, 0),
        at(1.65, "koma04_cat", -450, 0, 22), played(1.95, kPeya, 0), at(2.05, "koma04_cat", 0, 0),
        at(2.05, "koma04_enemy", 550, 0), played(2.05, kPeya, 1)}},
      {"2C",
       2,
       4,
       {opacity(0.1, "koma05_bikkuri", 0),
        opacity(0.1, "koma05_hukidashi", 0),
        opacity(0.1, "koma05_serifu", 0),
        at(0.1, "koma05_kami", -1400, 0),
        opacity(0.1, "koma05_ase", 255),
        opacity(1.8, "koma05_hukidashi", 128),
        opacity(2.35, "koma05_hukidashi", 255),
        opacity(4.55, "koma05_hukidashi", 255),
        opacity(5.1, "koma05_hukidashi", 128),
        opacity(5.65, "koma05_hukidashi", 0),
        at(6.05, "koma05_cat", 800, 0),
        at(6.25, "koma05_kami", -1400, 0),
        at(7.55, "koma05_kami", 0, 0),
        opacity(7.7, "koma05_serifu", 128),
        opacity(8.05, "koma05_ase", 255),
        opacity(8.05, "koma05_bikkuri", 0),
        played(8.05, kScore, 0),
        opacity(8.15, "koma05_serifu", 255),
        opacity(8.15, "koma05_ase", 0),
        opacity(8.15, "koma05_bikkuri", 255),
        played(8.15, kScore, 1)}},
      {"2D",
       2,
       5,
       {played(0.35, kBlock, 0), played(0.45, kBlock, 1), played(1.25, kKansei, 0),
        played(1.35, kKansei, 1), at(1.85, "koma06_friend", 0, 0)}},
      {"3A",
       3,
       2,
       {opacity(0.1, "koma03_hakken", 0), opacity(0.1, "koma03_fukidashi", 0),
        opacity(1.25, "koma03_hakken", 0), played(1.25, kPeya, 0),
        opacity(1.35, "koma03_hakken", 255), played(1.35, kPeya, 1),
        opacity(2.25, "koma03_fukidashi", 0), opacity(2.55, "koma03_fukidashi", 128),
        opacity(2.85, "koma03_fukidashi", 255)}},
      {"3B",
       3,
       3,
       {opacity(0.1, "koma04_fukidashi", 0),
        opacity(0.1, "koma04_fukidashi01", 0),
        opacity(0.1, "koma04_fukidashi02", 0),
        opacity(0.1, "koma04_fukidashi03", 0),
        opacity(0.1, "koma04_fukidashi04", 0),
        opacity(1.8, "koma04_fukidashi", 128),
        opacity(2.35, "koma04_fukidashi", 255),
        opacity(2.75, "koma04_fukidashi01", 0),
        opacity(2.85, "koma04_fukidashi01", 255),
        played(2.85, kScore, 1),
        opacity(4.25, "koma04_fukidashi02", 0),
        opacity(4.35, "koma04_fukidashi02", 255),
        played(4.35, kScore, 2),
        opacity(5.85, "koma04_fukidashi03", 255),
        played(5.85, kScore, 3),
        opacity(7.25, "koma04_fukidashi04", 0),
        played(7.25, kFish, 0),
        opacity(7.35, "koma04_fukidashi01", 0),
        opacity(7.35, "koma04_fukidashi02", 0),
        opacity(7.35, "koma04_fukidashi03", 0),
        opacity(7.35, "koma04_fukidashi04", 255),
        played(7.35, kFish, 1)}},
      {"3C",
       3,
       4,
       {opacity(0.1, "koma05_face", 0), opacity(0.1, "koma05_fukidashi01", 0),
        opacity(0.1, "koma05_fukidashi02", 0), opacity(1.75, "koma05_fukidashi01", 0),
        opacity(2.3, "koma05_fukidashi01", 128), opacity(2.85, "koma05_fukidashi01", 255),
        opacity(3.25, "koma05_fukidashi02", 0), opacity(3.8, "koma05_fukidashi02", 128),
        opacity(4.25, "koma05_face", 0), opacity(4.55, "koma05_face", 128),
        opacity(4.85, "koma05_face", 255), opacity(4.85, "koma05_fukidashi02", 255)}},
      {"4A",
       4,
       2,
       {opacity(0.1, "koma03_eye", 0), opacity(0.1, "koma03_eyeClose", 255),
        played(0.1, kSliding, 1), played(1.25, kSliding, 1), played(1.35, kSliding, 2),
        played(2.65, kSliding, 3), played(3.95, kSliding, 4), opacity(5.15, "koma03_eye", 0),
        played(5.15, kJump, 0), opacity(5.25, "koma03_eye", 255),
        opacity(5.25, "koma03_eyeClose", 0), played(5.25, kJump, 1)}},
      {"4B",
       4,
       5,
       {opacity(0.1, "koma06_kiduki", 0), opacity(0.1, "koma06_akubi", 255),
        opacity(2.75, "koma06_kiduki", 0), played(2.75, kSliding3, 0),
        opacity(2.85, "koma06_akubi", 0), opacity(2.85, "koma06_kiduki", 255),
        played(2.85, kSliding3, 1)}},
      {"4C", 4, 6, noticeChecks("koma07")},
  };
}

using PanelScenes = StoryTest;

TEST_F(PanelScenes, EverySceneFollowsItsTimeline) {
  for (const SceneCase& c : sceneCases()) {
    SCOPED_TRACE(std::string("scene ") + c.scene);
    openChapter(c.chapter);
    // Each earlier turn has to be finished before the next tap, because a tap on a disabled page
    // button is ignored and the case would then start on the wrong page.
    for (int tap = 1; tap < c.tap; ++tap) {
      turnPage();
    }
    // Earlier turns may play the same sounds: tap 4 of chapter 1 plays kPeya, which 1A expects at
    // zero until 6.45 s.
    audio.clearCalls();
    tapPage();
    // Page n has tag n + 2 and this tap shows page tap + 1, hence tap + 3: scene 1A on tap 5 is
    // page 6, tag 8.
    const engine::Node* page = comic->getChildByTag(c.tap + 3);
    ASSERT_NE(page, nullptr);
    int elapsed = 0;
    for (const Check& check : c.checks) {
      // Each time is rounded from the tap, not from the check before, so rounding errors do not
      // build up. At 60 frames a second 0.1 s is frame 6 and 0.35 s frame 21, so 15 frames are run
      // between them. Checks with the same time run none.
      const int target = static_cast<int>(std::lround(check.time / testing_support::kFrame));
      frames(target - elapsed);
      elapsed = target;
      SCOPED_TRACE(check.name + " at " + std::to_string(check.time) + " s");
      if (check.what == What::Sound) {
        EXPECT_EQ(effectsPlayed(check.name), static_cast<int>(check.x));
        // A sound's name is a file path, so there is no panel to look up.
        continue;
      }
      const engine::Widget* panel = engine::findWidgetByName(*page, check.name);
      // A missing panel ends the whole test here, before the pointer is used, and the scenes later
      // in the table are not run.
      ASSERT_NE(panel, nullptr);
      if (check.what == What::Opacity) {
        EXPECT_NEAR(panel->getOpacity(), check.x, check.tolerance);
      } else {
        EXPECT_NEAR(panel->getPositionX(), check.x, check.tolerance);
        EXPECT_NEAR(panel->getPositionY(), check.y, check.tolerance);
      }
    }
  }
}

}  // namespace
}  // namespace story_testing
