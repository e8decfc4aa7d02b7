// The engine's audio on SDL2_mixer: MP3 (or any format the mixer reads) as music, WAV effects on
// mixer channels. Effects get ids of their own, never reused, so stopping a stale id cannot stop
// a newer sound that happens to play on the same channel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "sdl/sdl_handles.h"

namespace sdl {

class SdlAudio : public engine::AudioEngine {
 public:
  /// Opens the audio device; nullptr (and the reason in the log) when there is none.
  static std::unique_ptr<SdlAudio> open();

  /// Made only by open(), once the device is open.
  class OpenDevice {
    friend class SdlAudio;
    OpenDevice() = default;
  };
  explicit SdlAudio(OpenDevice) {}
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void playMusic(std::string_view path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override;

  void preloadEffect(std::string_view path) override;
  void unloadEffect(std::string_view path) override;
  int playEffect(std::string_view path, bool loop) override;
  void stopEffect(int id) override;

 protected:
  void applyMusicVolume(float volume) override;
  void applyEffectVolume(float volume) override;

 private:
  Mix_Chunk* chunkFor(std::string_view path);

  // Music files stay loaded once played: stopping and playing again reads no file.
  std::map<std::string, MusicHandle, std::less<>> music_;
  std::map<std::string, ChunkHandle, std::less<>> effects_;
  // The effect id each mixer channel last played.
  std::vector<int> channelIds_;
  int lastEffectId_ = 0;
};

/// The audio engine for a run with a window or a page: SDL2_mixer, or a silent one (and one log
/// line) when no audio device opens.
std::unique_ptr<engine::AudioEngine> openAudio();

}  // namespace sdl
