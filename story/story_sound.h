// A sound of the story named by the sound manager's method that plays it, so the chapter tables
// read as the sounds they play: cue(&SoundBgm::playSoundBook), cue(&SoundBgm::playSoundGameJump,
// 1).
#pragma once

#include "core/sound_bgm.h"

namespace pawsprint::story {

struct SoundCue {
  void (SoundBgm::*plain)() = nullptr;
  void (SoundBgm::*ofPack)(int) = nullptr;
  int pack = 0;

  /// True for "no sound".
  constexpr bool empty() const { return plain == nullptr && ofPack == nullptr; }
  /// Plays the sound through the sound manager; an empty cue does nothing.
  void play() const;
};

/// A sound without arguments.
constexpr SoundCue cue(void (SoundBgm::*method)()) {
  return {method, nullptr, 0};
}
/// A run sound of sound pack `pack`.
constexpr SoundCue cue(void (SoundBgm::*method)(int), int pack) {
  return {nullptr, method, pack};
}

}  // namespace pawsprint::story
