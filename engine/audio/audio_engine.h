// The engine's audio: one background-music channel and any number of sound effects, each with a
// volume from 0.0 (silent) to 1.0 (full). Backends: the desktop's SDL2_mixer one, a recorder for
// tests and a silent one that is used until a host installs another.
#pragma once

#include <string_view>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  /// Starts the music file `path` from its beginning, replacing any music; `loop` repeats it.
  virtual void playMusic(std::string_view path, bool loop) = 0;
  /// Stops the music; the next playMusic starts afresh. Does nothing when none plays.
  virtual void stopMusic() = 0;
  /// Holds the music where it is (going to the background). Does nothing when none plays.
  virtual void pauseMusic() = 0;
  /// Continues paused music where it stopped. Does nothing unless the music is paused.
  virtual void resumeMusic() = 0;
  /// True while music sounds: false when none was started, after stop, while paused, and once
  /// a track played without loop has ended.
  virtual bool isMusicPlaying() const = 0;

  /// Loads the effect file `path` ahead of use, so playing it reads no file during a run.
  virtual void preloadEffect(std::string_view path) = 0;
  /// Releases a preloaded effect; playing it again loads it again.
  virtual void unloadEffect(std::string_view path) = 0;
  /// Plays the effect file `path` (once, or until stopped when `loop`). Returns its id, greater
  /// than 0, or 0 when nothing could be played.
  virtual int playEffect(std::string_view path, bool loop) = 0;
  /// Stops the effect with this id; an unknown, ended or zero id is ignored.
  virtual void stopEffect(int id) = 0;

  /// Music volume, 0.0 to 1.0.
  float musicVolume() const { return musicVolume_; }
  /// Sets the music volume; outside 0.0 ... 1.0 it is clamped and logged, a NaN is logged and
  /// ignored.
  void setMusicVolume(float volume);
  /// Effect volume, 0.0 to 1.0, for all effects, playing or not.
  float effectVolume() const { return effectVolume_; }
  /// Sets the effect volume; outside 0.0 ... 1.0 it is clamped and logged, a NaN is logged and
  /// ignored.
  void setEffectVolume(float volume);

 protected:
  /// Called with the clamped value after every setMusicVolume; backends apply it here.
  virtual void applyMusicVolume(float volume) = 0;
  /// Called with the clamped value after every setEffectVolume; backends apply it here.
  virtual void applyEffectVolume(float volume) = 0;

 private:
  // Kept here, not in the backends, so that every backend clamps and reports alike.
  float musicVolume_ = 1.0f;
  float effectVolume_ = 1.0f;
};

/// The audio engine the game plays through: the one installed by the host, else a silent one.
AudioEngine& audioEngine();

/// Installs `engine` (not owned; it must outlive its use), or the silent fallback for nullptr.
void setAudioEngine(AudioEngine* engine);

}  // namespace engine
