// The options screen's numbers: flick-length steps and range, the values the default button
// restores, and the tags of the widgets.
#pragma once

#include <algorithm>
#include <array>

#include "core/player_data_tables.h"

namespace pawsprint::option_tables {

/// Flick lengths in design units: the steps of the popup's buttons and the range they keep to.
inline constexpr int kFineStep = 5;
inline constexpr int kCoarseStep = 20;
inline constexpr int kShortestFlick = 10;
inline constexpr int kLongestFlick = 700;

/// `length` changed by `delta`, kept within kShortestFlick to kLongestFlick.
constexpr int steppedFlickLength(int length, int delta) {
  return std::max(std::min(length + delta, kLongestFlick), kShortestFlick);
}

// What the default button restores.
inline constexpr int kDefaultVolumePercent = 70;
inline constexpr int kDefaultFlickLength = 100;
inline constexpr int kDefaultBgQuality = 2;

/// Flick directions, in the order of the player data's lengths.
enum Direction { Up, Right, Down, Left };

/// The two buttons of one flick length: the tag that lengthens it and the one that shortens it.
struct FlickButtons {
  const char* longer;
  const char* shorter;
  int longerTag;
  int shorterTag;
  const char* label;
};

inline constexpr std::array<FlickButtons, player_data::kFlickDirectionCount> kFlickButtons{{
    {"btnFlickUpUp", "btnFlickUpDown", 15, 16, "dlabFlickUp"},
    {"btnFlickRightUp", "btnFlickRightDown", 17, 18, "dlabFlickRight"},
    {"btnFlickDownUp", "btnFlickDownDown", 19, 20, "dlabFlickDown"},
    {"btnFlickLeftUp", "btnFlickLeftDown", 21, 22, "dlabFlickLeft"},
}};

// Widget tags.
inline constexpr int kTagSliderBgm = 5;
inline constexpr int kTagSliderSound = 6;
inline constexpr int kTagShake = 7;
inline constexpr int kTagChara = 8;
inline constexpr int kTagWeather = 9;
inline constexpr int kTagFirstQuality = 10;  // cboxBg01; cboxBg02 and cboxBg03 follow
inline constexpr int kTagDetailOn = 13;
inline constexpr int kTagDetail = 14;

}  // namespace pawsprint::option_tables
