#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/silent_audio.h"
#include "engine/core/log.h"

namespace engine {
namespace {

AudioEngine*& installed() {
  static AudioEngine* engine = nullptr;
  return engine;
}

// The volume to use for a request. Out of range (a save edited by hand) is clamped; a NaN (a broken
// division upstream) keeps the current volume, since any number picked for it would be a guess.
float acceptedVolume(float requested, float current, std::string_view which) {
  if (std::isnan(requested)) {
    log(LogLevel::Warning, "audio",
        std::string(which) + " volume NaN ignored; keeping " + std::to_string(current));
    return current;
  }
  const float clamped = std::clamp(requested, 0.0f, 1.0f);
  if (clamped != requested) {
    log(LogLevel::Warning, "audio",
        std::string(which) + " volume " + std::to_string(requested) +
            " is outside 0.0 ... 1.0; using " + std::to_string(clamped));
  }
  return clamped;
}

}  // namespace

void AudioEngine::setMusicVolume(float volume) {
  musicVolume_ = acceptedVolume(volume, musicVolume_, "music");
  applyMusicVolume(musicVolume_);
}

void AudioEngine::setEffectVolume(float volume) {
  effectVolume_ = acceptedVolume(volume, effectVolume_, "effect");
  applyEffectVolume(effectVolume_);
}

AudioEngine& audioEngine() {
  static SilentAudio fallback;
  AudioEngine* engine = installed();
  return engine ? *engine : fallback;
}

void setAudioEngine(AudioEngine* engine) {
  installed() = engine;
}

}  // namespace engine
