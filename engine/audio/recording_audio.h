// An audio engine for tests: records every call that acts, in order, and keeps the state a real
// engine would have (music playing, paused or stopped; effects playing; files preloaded), so game
// code that asks "is music playing?" behaves as with sound. Tests can end sounds by hand.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace engine {

enum class AudioOperation {
  PlayMusic,
  StopMusic,
  PauseMusic,
  ResumeMusic,
  PreloadEffect,
  UnloadEffect,
  PlayEffect,
  StopEffect,
  SetMusicVolume,
  SetEffectVolume,
};

/// One recorded call; fields that an operation does not use stay at their defaults.
struct AudioCall {
  AudioOperation operation;
  std::string path{};   // file of PlayMusic, PreloadEffect, UnloadEffect, PlayEffect
  bool loop = false;    // PlayMusic, PlayEffect
  int id = 0;           // PlayEffect: the id it returned; StopEffect: the id asked for
  float volume = 0.0f;  // SetMusicVolume, SetEffectVolume: the volume applied, after clamping

  bool operator==(const AudioCall&) const = default;
  /// A readable form for assertions: "playEffect data/sound/SeKettei.wav once -> 1".
  std::string text() const;
};

std::ostream& operator<<(std::ostream& out, const AudioCall& call);

class RecordingAudio : public AudioEngine {
 public:
  struct PlayingEffect {
    std::string path;
    bool loop = false;
  };

  void playMusic(std::string_view path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override { return music_ == Music::Playing; }

  void preloadEffect(std::string_view path) override;
  void unloadEffect(std::string_view path) override;
  /// Records the call and returns a fresh id: 1, 2, 3 ... never reused.
  int playEffect(std::string_view path, bool loop) override;
  void stopEffect(int id) override;

  /// Every call so far, oldest first (queries such as isMusicPlaying are not calls).
  const std::vector<AudioCall>& calls() const { return calls_; }
  /// The calls as text(), for compact assertions.
  std::vector<std::string> callTexts() const;
  /// Forgets the recorded calls; the simulated state stays.
  void clearCalls() { calls_.clear(); }

  /// True while music is paused (isMusicPlaying is false then).
  bool isMusicPaused() const { return music_ == Music::Paused; }
  /// The file of the music playing or paused; empty when none.
  const std::string& musicPath() const { return musicPath_; }
  /// Effects started and not yet stopped or finished, by id.
  const std::map<int, PlayingEffect>& playingEffects() const { return playingEffects_; }
  /// How many playing effects play `path`.
  std::size_t playingCount(std::string_view path) const;
  /// True when `path` has been preloaded and not unloaded since.
  bool isPreloaded(std::string_view path) const { return preloaded_.contains(path); }

  /// Lets time pass to the end of every sound played once: such effects and playing (not paused)
  /// music end, looped ones go on. Not a recorded call.
  void finishOneShotSounds();

 protected:
  void applyMusicVolume(float volume) override;
  void applyEffectVolume(float volume) override;

 private:
  enum class Music { None, Playing, Paused };

  void endMusic();

  std::vector<AudioCall> calls_;
  Music music_ = Music::None;
  std::string musicPath_;
  bool musicLoops_ = false;
  std::map<int, PlayingEffect> playingEffects_;
  std::set<std::string, std::less<>> preloaded_;
  int lastEffectId_ = 0;
};

}  // namespace engine
