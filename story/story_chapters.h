// The four chapters as data: the sound and the kind of every page turn, and the timed scenes
// that some turns start on the entering page's panels ("koma"). A scene names its panels by
// their suffix below its koma panel ("_fish" below "koma06" is "koma06_fish"), so two scenes of
// one timeline (1A and 4C) share their steps.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/core/geometry.h"
#include "story/story_sound.h"

namespace pawsprint::story {

// ---- Timed panel scenes --------------------------------------------------------------------

/// What a step does to its panel. Shown and hidden change the opacity at once.
enum class Change { None, Show, Hide, FadeIn, FadeOut, Move };
enum class Curve { Linear, CubicOut, SineOut };

struct SceneStep {
  double time = 0;         // seconds from the tap
  std::string_view panel;  // suffix below the koma panel; empty for a sound alone
  Change change = Change::None;
  double seconds = 0;  // of a fade or a move
  engine::Vec2 to{};   // of a move, in the koma panel's space
  Curve curve = Curve::Linear;
  SoundCue sound{};  // played at `time`
};

constexpr SceneStep soundAt(double time, SoundCue sound) {
  return {time, {}, Change::None, 0, {}, Curve::Linear, sound};
}
constexpr SceneStep showAt(double time, std::string_view panel, SoundCue sound = {}) {
  return {time, panel, Change::Show, 0, {}, Curve::Linear, sound};
}
constexpr SceneStep hideAt(double time, std::string_view panel, SoundCue sound = {}) {
  return {time, panel, Change::Hide, 0, {}, Curve::Linear, sound};
}
constexpr SceneStep fadeInAt(double time, std::string_view panel, double seconds) {
  return {time, panel, Change::FadeIn, seconds, {}, Curve::Linear, {}};
}
constexpr SceneStep fadeOutAt(double time, std::string_view panel, double seconds) {
  return {time, panel, Change::FadeOut, seconds, {}, Curve::Linear, {}};
}
constexpr SceneStep moveAt(double time, std::string_view panel, double seconds, engine::Vec2 to,
                           Curve curve, SoundCue sound = {}) {
  return {time, panel, Change::Move, seconds, to, curve, sound};
}

/// The state a panel is given when its scene starts; other panels keep their layout's state.
struct StartState {
  std::string_view panel;  // suffix below the koma panel
  bool transparent = true;
  engine::Vec2 position{};  // when not transparent: the start position
};

constexpr StartState transparent(std::string_view panel) {
  return {panel, true, {}};
}
constexpr StartState startsAt(std::string_view panel, engine::Vec2 position) {
  return {panel, false, position};
}

struct PanelScene {
  std::string_view name;  // "1A", for the log
  std::string_view koma;  // the panel of the entering page that holds the scene's panels
  std::span<const StartState> start;
  std::span<const SceneStep> steps;
  double endTime = 0;  // the turn's callbacks: remove the page that left, add the next, enable
};

namespace scene_data {

using S = SoundBgm;

// A fish blinks three times, a puzzled face comes and goes, the bandits appear, then the
// cat notices them: chapter 1's wake-up and chapter 4's feast share this timeline.
inline constexpr std::array kNoticeStart = {transparent("_fish"), transparent("_face"),
                                            transparent("_enemy"), transparent("_kiduki")};
inline constexpr std::array kNoticeSteps = {
    showAt(1.3, "_fish", cue(&S::playSoundPoint)),
    hideAt(1.8, "_fish"),
    showAt(2.3, "_fish", cue(&S::playSoundPoint)),
    hideAt(2.8, "_fish"),
    fadeInAt(3.0, "_face", 1.0),
    showAt(3.3, "_fish", cue(&S::playSoundPoint)),
    hideAt(3.8, "_fish"),
    soundAt(4.0, cue(&S::playSoundPeyaFalse)),
    fadeOutAt(5.7, "_face", 1.0),
    fadeInAt(5.8, "_enemy", 1.0),
    showAt(6.5, "_kiduki", cue(&S::playSoundPeya)),
};

inline constexpr std::array k2AStart = {startsAt("_chara", {0, -600})};
inline constexpr std::array k2ASteps = {
    moveAt(0.4, "_chara", 0.5, {0, 0}, Curve::CubicOut, cue(&S::playSoundGameJump, 0)),
};

inline constexpr std::array k2BStart = {startsAt("_cat", {-900, 0})};
inline constexpr std::array k2BSteps = {
    moveAt(1.3, "_enemy", 0.7, {550, 0}, Curve::Linear),
    moveAt(1.3, "_cat", 0.7, {0, 0}, Curve::Linear),
    soundAt(2.0, cue(&S::playSoundPeya)),
};

inline constexpr std::array k2CStart = {transparent("_bikkuri"), transparent("_hukidashi"),
                                        transparent("_serifu"), startsAt("_kami", {-1400, 0})};
inline constexpr std::array k2CSteps = {
    fadeInAt(1.3, "_hukidashi", 1.0),
    fadeOutAt(4.6, "_hukidashi", 1.0),
    moveAt(5.3, "_cat", 0.7, {800, 0}, Curve::SineOut),
    moveAt(6.3, "_kami", 1.2, {0, 0}, Curve::SineOut),
    fadeInAt(7.3, "_serifu", 0.8),
    hideAt(8.1, "_ase"),
    showAt(8.1, "_bikkuri", cue(&S::playSoundScoreEnd)),
};

inline constexpr std::array<StartState, 0> kNoStart = {};
inline constexpr std::array k2DSteps = {
    soundAt(0.4, cue(&S::playSoundGameDeffenseBlock, 0)),
    moveAt(1.3, "_friend", 0.5, {0, 0}, Curve::SineOut, cue(&S::playSoundKansei)),
};

inline constexpr std::array k3AStart = {transparent("_hakken"), transparent("_fukidashi")};
inline constexpr std::array k3ASteps = {
    showAt(1.3, "_hakken", cue(&S::playSoundPeya)),
    fadeInAt(2.3, "_fukidashi", 0.5),
};

inline constexpr std::array k3BStart = {transparent("_fukidashi"), transparent("_fukidashi01"),
                                        transparent("_fukidashi02"), transparent("_fukidashi03"),
                                        transparent("_fukidashi04")};
inline constexpr std::array k3BSteps = {
    fadeInAt(1.3, "_fukidashi", 1.0),
    showAt(2.8, "_fukidashi01", cue(&S::playSoundScoreEnd)),
    showAt(4.3, "_fukidashi02", cue(&S::playSoundScoreEnd)),
    showAt(5.8, "_fukidashi03", cue(&S::playSoundScoreEnd)),
    hideAt(7.3, "_fukidashi01"),
    hideAt(7.3, "_fukidashi02"),
    hideAt(7.3, "_fukidashi03"),
    showAt(7.3, "_fukidashi04", cue(&S::playSoundGameFish, 0)),
};

inline constexpr std::array k3CStart = {transparent("_face"), transparent("_fukidashi01"),
                                        transparent("_fukidashi02")};
inline constexpr std::array k3CSteps = {
    fadeInAt(1.8, "_fukidashi01", 1.0),
    fadeInAt(3.3, "_fukidashi02", 1.0),
    fadeInAt(4.3, "_face", 0.5),
};

inline constexpr std::array k4AStart = {transparent("_eye")};
inline constexpr std::array k4ASteps = {
    soundAt(1.3, cue(&S::playSoundGameSliding, 0)),
    soundAt(2.6, cue(&S::playSoundGameSliding, 0)),
    soundAt(3.9, cue(&S::playSoundGameSliding, 0)),
    showAt(5.2, "_eye", cue(&S::playSoundGameJump, 0)),
    hideAt(5.2, "_eyeClose"),
};

inline constexpr std::array k4BStart = {transparent("_kiduki")};
inline constexpr std::array k4BSteps = {
    hideAt(2.8, "_akubi"),
    showAt(2.8, "_kiduki", cue(&S::playSoundGameSliding, 2)),
};

}  // namespace scene_data

inline constexpr PanelScene kScene1A{"1A", "koma06", scene_data::kNoticeStart,
                                     scene_data::kNoticeSteps, 6.8};
inline constexpr PanelScene kScene2A{"2A", "koma03", scene_data::k2AStart, scene_data::k2ASteps,
                                     1.2};
inline constexpr PanelScene kScene2B{"2B", "koma04", scene_data::k2BStart, scene_data::k2BSteps,
                                     2.3};
inline constexpr PanelScene kScene2C{"2C", "koma05", scene_data::k2CStart, scene_data::k2CSteps,
                                     8.4};
inline constexpr PanelScene kScene2D{"2D", "koma06", scene_data::kNoStart, scene_data::k2DSteps,
                                     2.1};
inline constexpr PanelScene kScene3A{"3A", "koma03", scene_data::k3AStart, scene_data::k3ASteps,
                                     2.8};
inline constexpr PanelScene kScene3B{"3B", "koma04", scene_data::k3BStart, scene_data::k3BSteps,
                                     7.6};
inline constexpr PanelScene kScene3C{"3C", "koma05", scene_data::k3CStart, scene_data::k3CSteps,
                                     4.8};
inline constexpr PanelScene kScene4A{"4A", "koma03", scene_data::k4AStart, scene_data::k4ASteps,
                                     5.5};
inline constexpr PanelScene kScene4B{"4B", "koma06", scene_data::k4BStart, scene_data::k4BSteps,
                                     3.1};
inline constexpr PanelScene kScene4C{"4C", "koma07", scene_data::kNoticeStart,
                                     scene_data::kNoticeSteps, 6.8};

// ---- Page turns ----------------------------------------------------------------------------

enum class TurnKind {
  Standard,        // the page that left is removed when the entering one has arrived
  KeepLeaving,     // the page that left stays above the screen (chapter 1's first page returns)
  ReturnFirstPage  // page 1 comes back from below instead of the next page
};

/// One tap's turn: its sounds at the tap, its kind, its move and its panel scene, if any.
struct Turn {
  std::array<SoundCue, 2> sounds;
  TurnKind kind = TurnKind::Standard;
  const PanelScene* scene = nullptr;
  double moveSeconds = 0.5;
  Curve curve = Curve::CubicOut;
};

struct Chapter {
  SoundCue openingSound;        // when the opening curtain starts
  std::span<const Turn> turns;  // a tap after the last turn leaves the screen
};

namespace turn_data {

using S = SoundBgm;

inline constexpr std::array kChapter1 = {
    Turn{{cue(&S::playSoundBook)}, TurnKind::KeepLeaving},
    Turn{{cue(&S::playSoundBook)}},
    Turn{{cue(&S::playSoundBook)}},
    Turn{{cue(&S::playSoundPeya)}},
    Turn{{cue(&S::playSoundBook)}, TurnKind::Standard, &kScene1A},
    Turn{{cue(&S::playSoundEnemyRun)}, TurnKind::ReturnFirstPage},
};

inline constexpr std::array kChapter2 = {
    Turn{{cue(&S::playSoundGameJump, 1)}},
    Turn{{cue(&S::playSoundBook)}, TurnKind::Standard, &kScene2A},
    Turn{{cue(&S::playSoundGameJump, 1)}, TurnKind::Standard, &kScene2B},
    Turn{{cue(&S::playSoundBook)}, TurnKind::Standard, &kScene2C},
    Turn{
        {cue(&S::playSoundBook), cue(&S::playSoundGameDeffense, 0)}, TurnKind::Standard, &kScene2D},
    Turn{{cue(&S::playSoundGameAttackEnemy, 0)}},
};

inline constexpr std::array kChapter3 = {
    Turn{{cue(&S::playSoundTrumpet)}},
    Turn{{cue(&S::playSoundBook)}, TurnKind::Standard, &kScene3A},
    Turn{{cue(&S::playSoundBook)}, TurnKind::Standard, &kScene3B},
    Turn{{cue(&S::playSoundBook)}, TurnKind::Standard, &kScene3C},
};

inline constexpr std::array kChapter4 = {
    Turn{{cue(&S::playSoundTrumpet)}},
    // The slow turn: both pages glide over 3 s while the cats sneak past.
    Turn{{cue(&S::playSoundGameSliding, 0)}, TurnKind::Standard, &kScene4A, 3.0, Curve::Linear},
    Turn{{cue(&S::playSoundBook)}},
    Turn{{cue(&S::playSoundBook)}},
    Turn{{cue(&S::playSoundPeyaFalse)}, TurnKind::Standard, &kScene4B},
    Turn{{cue(&S::playSoundBook)}, TurnKind::Standard, &kScene4C},
    Turn{{cue(&S::playSoundEnemyRun)}},
};

}  // namespace turn_data

inline constexpr std::array<Chapter, 4> kChapters = {{
    {{}, turn_data::kChapter1},
    {cue(&SoundBgm::playSoundEnemyRun), turn_data::kChapter2},
    {cue(&SoundBgm::playSoundGameAttackEnemy, 0), turn_data::kChapter3},
    {{}, turn_data::kChapter4},
}};

/// Chapter `chapter` (1-4); chapter 1 for any other number.
constexpr const Chapter& chapterOf(int chapter) {
  return kChapters[chapter >= 1 && chapter <= 4 ? static_cast<std::size_t>(chapter - 1) : 0];
}

}  // namespace pawsprint::story
