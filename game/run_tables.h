// The rules of a run as data: skill powers turned into run parameters, start rates, streak limits,
// speed steps and rate changes, the obstacle rules of each difficulty, and the background sets of
// each quality. The generator and the construction read these; nothing else holds a number of
// the game's balance.
#pragma once

#include <array>
#include <limits>
#include <string_view>

#include "core/player_data_tables.h"

namespace pawsprint::run {

using player_data::kDifficultyCount;  // Easy, Normal, Hard
inline constexpr int kEasy = 0;
inline constexpr int kNormal = 1;
inline constexpr int kHard = 2;

// ---- Character --------------------------------------------------------------------------------

/// Units per second at the start of a jump on `difficulty` (the catalogue's), Easy's outside
/// the table.
constexpr float jumpSpeed(int difficulty) {
  return difficulty >= 0 && difficulty < kDifficultyCount
             ? catalogue::kJumpSpeed[static_cast<std::size_t>(difficulty)]
             : catalogue::kJumpSpeed[kEasy];
}
static_assert(catalogue::kJumpSpeed.size() == kDifficultyCount, "one jump speed per difficulty");
inline constexpr float kJumpGravity = 8500;  // units per second squared during a jump
inline constexpr float kFallGravity = 5000;  // coefficient of y - k t^2 after running off an edge
inline constexpr float kSpeedStart = 820;    // scroll speed at the start of a run
inline constexpr float kSpeedSecret = 1270;  // start speed in the secret variant
inline constexpr float kSpeedMax = 1270;     // no speed step goes above this

/// Seconds a slide, attack or shield lasts, by skill power 2.
inline constexpr std::array<float, 4> kActionTimeByPower = {0.5f, 0.7f, 0.9f, 1.2f};
/// Fish multiplier at the result, by skill power 3 (values between steps pay 1.0).
inline constexpr std::array<float, 7> kFishBonusByPower = {1.0f, 1.3f, 2.2f, 2.2f,
                                                           4.0f, 1.0f, 8.0f};
inline constexpr int kMaxExtraJumps = 3;  // skill power 1: up to a quadruple jump
inline constexpr int kMaxExtraLives = 2;  // skill power 4: up to three lives

/// Where the cat-on-ride armature stands in the 230 x 230 character box, by ride.
struct ArmaturePlacement {
  float x;
  float y;
};
inline constexpr std::array<ArmaturePlacement, 6> kArmaturePlacementByRide = {{
    {115, -15},  // no ride
    {115, -15},  // propeller
    {115, -15},  // skate
    {115, -15},  // spider
    {115, 15},   // robo stands taller
    {85, 0},     // broom
}};

// ---- Course -----------------------------------------------------------------------------------

inline constexpr float kSegmentWidth = 740;
inline constexpr int kSegmentCount = 5;
inline constexpr float kRecycleX = -986;  // a segment left of this has left the screen
inline constexpr int kLevelHeight = 180;  // one level of ground
inline constexpr int kTopLevel = 3;
inline constexpr float kSurfaceAboveSegment = 175;
inline constexpr float kSlotWidth = 245;  // object slots at x 0, 245, 490
inline constexpr int kSlotCount = 3;
inline constexpr float kGroundY = 150;   // an object standing on the ground
inline constexpr float kHangingY = 300;  // an object hanging 125 higher
inline constexpr float kRollRange = 10000;
inline constexpr float kMetersPerUnit = 1.0f / 85;  // 85 design units make one meter

/// Chances per 10000 that a new segment gets a fish group, a height change, an obstacle.
struct Rates {
  int fish;
  int height;
  int obstacle;
};
inline constexpr std::array<Rates, kDifficultyCount> kStartRates = {{
    {3000, 1000, 1500},
    {3000, 2000, 2500},
    {3000, 3000, 3500},
}};
inline constexpr Rates kSecretRates = {3500, 10000, 10000};
inline constexpr int kRateCap = 10000;

/// Streak limits up to a distance: after this many misses in a row the roll counts as a hit.
struct StreakLimit {
  float upToMeter;  // applies while the distance is at most this
  int height;
  int obstacle;
};
inline constexpr float kAnyDistance = std::numeric_limits<float>::infinity();
inline constexpr std::array<StreakLimit, 5> kEasyStreaks = {
    {{500, 5, 5}, {1000, 4, 4}, {1400, 3, 3}, {1800, 2, 2}, {kAnyDistance, 1, 1}}};
inline constexpr std::array<StreakLimit, 4> kNormalStreaks = {
    {{400, 3, 3}, {800, 2, 2}, {1200, 2, 1}, {kAnyDistance, 1, 1}}};
inline constexpr std::array<StreakLimit, 1> kHardStreaks = {{{kAnyDistance, 1, 1}}};

/// The speed rise of every fifth check, up to a check number.
struct SpeedStep {
  int upToCheck;
  float rise;
};
inline constexpr int kChecksPerRise = 5;
inline constexpr float kMetersPerCheck = 50;  // at the start speed; longer when faster
inline constexpr std::array<SpeedStep, 3> kEasyNormalSpeedSteps = {
    {{5, 135}, {15, 90}, {std::numeric_limits<int>::max(), 45}}};
inline constexpr std::array<SpeedStep, 2> kHardSpeedSteps = {
    {{15, 90}, {std::numeric_limits<int>::max(), 45}}};

/// How a check changes the height and obstacle rates.
struct RateChange {
  int obstacle;
  int height;
};
inline constexpr RateChange kRateChangeAtRise = {-700, -500};  // no lower bound
inline constexpr std::array<RateChange, kDifficultyCount> kRateChangeWithoutRise = {
    {{250, 150}, {300, 200}, {300, 200}}};

/// A chance of one in `outOf`, allowed only beyond a distance.
struct Chance {
  int outOf;
  float beyondMeter;
};

/// The generator's rules that differ by difficulty.
struct DifficultyRules {
  int obstacleChoices;         // choice = random mod this: 3 Easy, 5 Normal, 7 Hard
  float spikeFromMeter;        // below this a spike (choice 0) becomes a block (choice 1)
  int blockKind;               // 7 breakable block on Hard, 9 metal block otherwise
  bool blockMovesOutAfterSet;  // a block after a set moves to slot 2 (else to slot 1 or 2)
  Chance spikeSet;             // choice 0 starts the spike set instead
  Chance doubleBlock;          // choice 1 in slot 2 becomes a double block and the step piece
  bool doubleBlockAfterSet;    // whether the double block may follow a set
  Chance enemyOnBlock;         // choice 3 stands the enemy on a block (at or beyond the distance)
  int fishShapes;              // shape roll = random mod this; 0 is a high block of fish
  int fishRowsExtra;           // rows added (or taken) on this difficulty
  int fishExtraRowChance;      // out of 10: one more row on this difficulty
  bool stepPieceMayBeWall;     // the step piece may be a tall block instead of a long spike
};
inline constexpr std::array<DifficultyRules, kDifficultyCount> kRules = {{
    {3, 500, 9, true, {10, 1000}, {5, 500}, false, {8, 600}, 9, -1, 0, false},
    {5, 300, 9, true, {10, 600}, {5, 500}, false, {8, 600}, 7, 0, 0, false},
    {7, 0, 7, false, {10, 600}, {5, -kAnyDistance}, true, {8, 1000}, 5, 0, 8, true},
}};
inline constexpr Chance kEnemySetChance = {10, 800};
inline constexpr Chance kWallSetChance = {10, 1200};
inline constexpr float kBlockFarMaxHeight = 360;  // a double block only below this height
inline constexpr float kRiseKeepsSlotUntilMeter =
    1000;  // a rise keeps the long spike's slot open until then

// Fish groups.
inline constexpr int kFishDroughtLimit = 7;      // misses before a group is forced
inline constexpr int kFishDroughtLimitFast = 6;  // ... once the level count exceeds 5
inline constexpr int kFishDroughtFastAfterLevel = 5;
inline constexpr int kFishExtraRowAfterLevel = 4;
inline constexpr float kFishBaseY = 10;
inline constexpr float kFishHighBaseY = 300;
inline constexpr float kFishRowHeight = 40;
inline constexpr std::array<float, 3> kFishRowX = {20, 97, 174};
inline constexpr std::array<float, 2> kFishRoofX = {59, 136};
inline constexpr float kFishRoofTopX = 97;

// ---- Field objects ----------------------------------------------------------------------------

inline constexpr int kTagGround = 1;
inline constexpr int kKindEnemy = 2;
inline constexpr int kKindTallEnemy = 3;
inline constexpr int kKindSpike = 4;
inline constexpr int kKindLongSpike = 5;
inline constexpr int kKindTallBlock = 6;
inline constexpr int kKindBlock = 7;
inline constexpr int kKindFish = 8;
inline constexpr int kKindMetalBlock = 9;
inline constexpr int kFirstKind = 2;
inline constexpr int kLastKind = 9;

/// A hit box in the object's space; a negative width means "the picture's size".
struct Box {
  float x;
  float y;
  float width;
  float height;
  constexpr bool exists() const { return width != 0; }
};
inline constexpr Box kNoBox = {0, 0, 0, 0};
inline constexpr Box kPictureBox = {0, 0, -1, -1};

/// How a field object of one kind is built.
struct ObjectKind {
  std::string_view picture;    // sprite path, or the enemy animation name
  bool armature;               // the picture is the enemy armature
  std::string_view animation;  // the enemy's animation while it stands
  float width;                 // object size for enemies (sprites take the picture's)
  float height;
  Box main;                   // HanteiObj
  Box damage;                 // HanteiObjDamage
  std::string_view particle;  // break effect, or empty
  bool damageFirst;           // the long spike adds its harmful box before its picture
  float scale;
  float pictureY = 0;  // height of the picture in the object
};
inline constexpr int kKindCount = kLastKind - kFirstKind + 1;
inline constexpr std::array<ObjectKind, kKindCount> kObjectKinds = {{
    {"ANIMCharaEnemy", true, "EnemyNormal", 230, 230, {20, 0, 70, 210}, kNoBox, "", false, 1, 15},
    {"ANIMCharaEnemy",
     true,
     "EnemyNormalLong",
     230,
     1000,
     {20, 0, 70, 750},
     kNoBox,
     "",
     false,
     1,
     15},
    {"data/pic/picUIGame/Toge.png",
     false,
     "",
     0,
     0,
     {125, 25, 50, 180},
     {60, 54, 90, 120},
     "",
     false,
     1},
    {"data/pic/picUIGame/TogeLong.png", false, "", 0, 0, kNoBox, {60, 54, 140, 946}, "", true, 1},
    {"data/pic/picUIGame/BlockLong.png",
     false,
     "",
     0,
     0,
     {25, 25, 180, 975},
     kNoBox,
     "data/pic/Particle/BlockBreakLong/particle_texture.plist",
     false,
     1},
    {"data/pic/picUIGame/Block.png",
     false,
     "",
     0,
     0,
     {25, 25, 180, 180},
     {25, 25, 4, 150},
     "data/pic/Particle/BlockBreak/particle_texture.plist",
     false,
     1},
    {"data/pic/picCommon/Fish.png", false, "", 0, 0, kPictureBox, kNoBox, "", false, 0.83f},
    {"data/pic/picUIGame/MetalBlock.png",
     false,
     "",
     0,
     0,
     {25, 25, 180, 180},
     {25, 25, 4, 150},
     "",
     false,
     1},
}};

/// Where kind 2-9 stands in a table of object kinds.
constexpr std::size_t kindIndex(int kind) {
  return static_cast<std::size_t>(kind - kFirstKind);
}

/// The kinds the screen builds once before a run so that no frame of it loads a file.
inline constexpr std::array<int, 8> kWarmUpKinds = {6, 7, 3, 2, 8, 9, 5, 4};

// ---- Backgrounds ------------------------------------------------------------------------------

/// One pair of background pictures that take turns ("01" and "02").
struct BackgroundPair {
  std::string_view first;
  std::string_view second;
};
inline constexpr int kStageCount = 3;  // city, mountain, metal
inline constexpr int kStageMountain = 1;
inline constexpr int kSkyMorning = 0;  // of the skies: morning, evening, night
inline constexpr std::array<BackgroundPair, kStageCount> kSkies = {{
    {"data/pic/picUIGame/GameBgMorning01.jpg", "data/pic/picUIGame/GameBgMorning02.jpg"},
    {"data/pic/picUIGame/GameBgEvening01.jpg", "data/pic/picUIGame/GameBgEvening02.jpg"},
    {"data/pic/picUIGame/GameBgNight01.jpg", "data/pic/picUIGame/GameBgNight02.jpg"},
}};
inline constexpr std::array<BackgroundPair, kStageCount> kFronts = {{
    {"data/pic/picUIGame/GameBgCityFront01.png", "data/pic/picUIGame/GameBgCityFront02.png"},
    {"data/pic/picUIGame/GameBgMountainFront01.png",
     "data/pic/picUIGame/GameBgMountainFront02.png"},
    {"data/pic/picUIGame/GameBgMetalFront01.png", "data/pic/picUIGame/GameBgMetalFront02.png"},
}};
/// The back pair of each stage, by quality 0, 1, 2.
inline constexpr std::array<std::array<BackgroundPair, kStageCount>, 3> kBacksByQuality = {{
    {{{"data/pic/picUIGame/GameBgCityMorning01.png", "data/pic/picUIGame/GameBgCityMorning02.png"},
      {"data/pic/picUIGame/GameBgMountainNight01.png",
       "data/pic/picUIGame/GameBgMountainNight02.png"},
      {"data/pic/picUIGame/GameBgMetalEvening01.png",
       "data/pic/picUIGame/GameBgMetalEvening02.png"}}},
    {{{"data/pic/picUIGame/GameBgCityBackMorning01.png",
       "data/pic/picUIGame/GameBgCityBackMorning02.png"},
      {"data/pic/picUIGame/GameBgMountainBackNight01.png",
       "data/pic/picUIGame/GameBgMountainBackNight02.png"},
      {"data/pic/picUIGame/GameBgMetalBackEvening01.png",
       "data/pic/picUIGame/GameBgMetalBackEvening02.png"}}},
    {{{"data/pic/picUIGame/GameBgCityBack01.png", "data/pic/picUIGame/GameBgCityBack02.png"},
      {"data/pic/picUIGame/GameBgMountainBack01.png",
       "data/pic/picUIGame/GameBgMountainBack02.png"},
      {"data/pic/picUIGame/GameBgMetalBack01.png", "data/pic/picUIGame/GameBgMetalBack02.png"}}},
}};
/// What each quality shows: the back pair always, the front pair and the sky from a quality on.
inline constexpr int kFrontFromQuality = 1;
inline constexpr int kSkyFromQuality = 2;
inline constexpr int kTopQuality = 2;
/// The half-resolution back pictures of the lower qualities are drawn at twice their size.
inline constexpr float kLowQualityBackScale = 2.0f;
inline constexpr float kBackgroundWidth = 2047;
/// Parallax: the share of the run's speed at which each pair moves.
inline constexpr float kSkyFactor = 0.05f;
inline constexpr float kBackFactor = 0.1f;
inline constexpr float kFrontFactor = 0.3f;

/// The weather of a run: one of ten rolls shows each of these, the rest none.
struct Weather {
  std::string_view particle;
  float x;
  float y;
  int z;
};
inline constexpr std::array<Weather, 3> kWeathers = {{
    {"data/pic/Particle/cloudy/particle_texture.plist", 1200, 1152, 14},
    {"data/pic/Particle/rain/particle_texture.plist", 1500, 1152, 5},
    {"data/pic/Particle/wonder/particle_texture.plist", 1024, 0, 5},
}};
inline constexpr int kWeatherRollRange = 10;

/// One object of a scripted set: kind and position in segment coordinates.
struct Placement {
  int kind;
  float x;
  float y;
  bool operator==(const Placement&) const = default;
};
inline constexpr int kSetSpike = 0;
inline constexpr int kSetEnemy = 1;
inline constexpr int kSetWall = 2;
inline constexpr int kSetFirstStep = 2;  // mSetStep of the spike set's first segment
inline constexpr int kSetLastStep = 13;
inline constexpr int kSetLength = 4;  // segments of a set
inline constexpr int kStepPiece = 1;  // mSetStep: the piece after a double block
inline constexpr int kNoSet = -1;
inline constexpr Placement kNoPlacement = {0, 0, 0};
/// Variant 0 of each set, step by step (up to two objects a segment).
inline constexpr std::array<std::array<std::array<Placement, 2>, kSetLength>, 3> kSetSteps = {{
    {{{{{4, 0, 150}, {5, 490, 300}}},
      {{{4, 245, 150}, kNoPlacement}},
      {{{5, 0, 300}, {4, 490, 150}}},
      {{{5, 245, 300}, kNoPlacement}}}},
    {{{{{3, 0, 150}, {5, 490, 300}}},
      {{{3, 245, 150}, kNoPlacement}},
      {{{5, 0, 300}, {3, 490, 150}}},
      {{{5, 245, 300}, kNoPlacement}}}},
    {{{{{6, 0, 150}, {5, 490, 300}}},
      {{{6, 245, 150}, kNoPlacement}},
      {{{5, 0, 300}, {6, 490, 150}}},
      {{{5, 245, 300}, kNoPlacement}}}},
}};
/// Variant 1 fills the three slots by a running threshold: below it a tall enemy (the threshold
/// drops), else the set's other object (it rises).
inline constexpr int kVariantThresholdStart = 5;
inline constexpr int kVariantThresholdStep = 3;
inline constexpr int kVariantRollRange = 10;

/// The obstacle a segment's roll chooses, numbered as the difficulties' rules number them (a
/// difficulty rolls below its obstacleChoices, so Easy never reaches the later ones).
enum class ObstacleChoice {
  Spike = 0,
  Block = 1,
  LongSpike = 2,  // hanging
  Enemy = 3,
  TallEnemy = 4,
  TallBlock = 5,
  HangingTallBlock = 6,
};

/// Positions of a double block, and where the enemy on a block stands relative to its slot.
inline constexpr std::array<float, 2> kDoubleBlockX = {560, 380};
inline constexpr float kOnBlockDx = 60;
inline constexpr float kOnBlockY = 330;

// ---- The cat (its states are in run_state.h) ----------------------------------------------------

/// A jump asked for while no jump is left waits this long for a landing, in seconds.
inline constexpr float kJumpRequestSeconds = 0.2f;
inline constexpr float kCharaX = 320;  // the cat stays here while the course scrolls

// ---- Gestures ---------------------------------------------------------------------------------

inline constexpr int kTouchIds = 10;  // fingers 0-9; others are ignored
/// The side flicks each difficulty turns into actions (up jumps and down slides everywhere).
struct Gestures {
  bool attack;  // flick right
  bool shield;  // flick left
};
inline constexpr std::array<Gestures, kDifficultyCount> kGesturesByDifficulty = {{
    {false, false},
    {true, false},
    {true, true},
}};

}  // namespace pawsprint::run
