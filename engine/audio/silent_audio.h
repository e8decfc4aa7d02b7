// An audio engine that plays nothing: the fallback before a host installs a real one. Nothing
// ever sounds, so music never reads as playing and effects get id 0; volumes are still kept.
#pragma once

#include "engine/audio/audio_engine.h"

namespace engine {

class SilentAudio : public AudioEngine {
 public:
  void playMusic(std::string_view, bool) override {}
  void stopMusic() override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  /// Always false: nothing plays.
  bool isMusicPlaying() const override { return false; }

  void preloadEffect(std::string_view) override {}
  void unloadEffect(std::string_view) override {}
  /// Plays nothing and returns 0, the id of no effect.
  int playEffect(std::string_view, bool) override { return 0; }
  void stopEffect(int) override {}

 protected:
  void applyMusicVolume(float) override {}
  void applyEffectVolume(float) override {}
};

}  // namespace engine
