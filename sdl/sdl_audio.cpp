/*
 * Plays music and effects through SDL2_mixer, loading a file when it is first asked for and
 * keeping it under its asset path. openAudio tries the device first and falls back to a silent
 * engine. Effects share mixer channels that grow in number on demand, and channelIds_ ties each
 * channel index to the id last started there, so its length has to follow the mixer's channel
 * count. A sound that cannot be loaded is logged and skipped.
 */
#include "sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/silent_audio.h"
#include "engine/core/file_reading.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace sdl {
namespace {

// The mixer opens a path itself: a pipe or a device there would stall or flood it, so only a
// regular file of a sound's size reaches it. Logs and returns false otherwise.
bool soundFileUsable(const std::string& file, std::string_view what) {
  const auto problem = engine::regularFileProblem(file, engine::kLargestAssetFile);
  // A missing file passes this check: the mixer then fails to open it and the caller logs that, so
  // there is one warning and not two.
  if (problem && problem->outcome != engine::FileReading::Outcome::Missing) {
    engine::log(engine::LogLevel::Warning, "audio",
                "cannot load " + std::string(what) + " " + file + ": it " + problem->problem);
    return false;
  }
  return true;
}

constexpr int kFirstChannelCount = 16;
// A generous ceiling: beyond it a new effect is dropped rather than the mixer growing for ever.
constexpr int kMostChannels = 256;

int mixerVolume(float volume) {
  // Scales 0 to 1 onto the mixer's range: 0.5 gives 64 of 128, and 1.7 is clamped to 128. A
  // negative volume must not get through, since the mixer takes -1 as a question, not a setting.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log(engine::LogLevel::Warning, "audio",
                std::string("no audio device (") + SDL_GetError() + "); playing without sound");
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::log(engine::LogLevel::Warning, "audio",
                std::string("cannot open the audio device (") + Mix_GetError() +
                    "); playing without sound");
    // No object exists yet whose destructor would undo these steps.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto audio = std::make_unique<SdlAudio>(OpenDevice{});
  // Sized by the mixer's answer, not by the request; 0 marks a channel that has no effect id.
  audio->channelIds_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannelCount)), 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  // Music and chunks must be freed while the mixer is still open; left to the members' own
  // destruction, they would go after Mix_CloseAudio.
  music_.clear();
  effects_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playMusic(std::string_view path, bool loop) {
  auto found = music_.find(path);
  if (found == music_.end()) {
    const std::string file = engine::resolveAssetPath(path);
    if (!soundFileUsable(file, "music")) {
      return;
    }
    MusicHandle music{Mix_LoadMUS(file.c_str())};
    if (!music) {
      engine::log(engine::LogLevel::Warning, "audio",
                  "cannot play music " + file + ": " + Mix_GetError());
      return;
    }
    // Only a successful load is kept, so a failed path is tried again at the next call.
    found = music_.emplace(std::string(path), std::move(music)).first;
  }
  // 1 plays once (0 does too in some mixer versions, but not in all), -1 for ever.
  Mix_PlayMusic(found->second.get(), loop ? -1 : 1);
}

void SdlAudio::stopMusic() {
  Mix_HaltMusic();
}

void SdlAudio::pauseMusic() {
  if (Mix_PlayingMusic()) {
    Mix_PauseMusic();
  }
}

void SdlAudio::resumeMusic() {
  if (Mix_PausedMusic()) {
    Mix_ResumeMusic();
  }
}

bool SdlAudio::isMusicPlaying() const {
  // The mixer counts paused music as playing, so both states are asked.
  return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

// The pointer is borrowed from effects_ and holds until unloadEffect or the destructor; nullptr
// means the load failed.
Mix_Chunk* SdlAudio::chunkFor(std::string_view path) {
  if (const auto found = effects_.find(path); found != effects_.end()) {
    return found->second.get();
  }
  const std::string file = engine::resolveAssetPath(path);
  if (!soundFileUsable(file, "effect")) {
    return nullptr;
  }
  ChunkHandle chunk{Mix_LoadWAV(file.c_str())};
  if (!chunk) {
    engine::log(engine::LogLevel::Warning, "audio",
                "cannot load effect " + file + ": " + Mix_GetError());
    return nullptr;
  }
  return effects_.emplace(std::string(path), std::move(chunk)).first->second.get();
}

void SdlAudio::preloadEffect(std::string_view path) {
  chunkFor(path);
}

void SdlAudio::unloadEffect(std::string_view path) {
  if (const auto found = effects_.find(path); found != effects_.end()) {
    // The mixer halts every channel that plays a chunk before freeing it.
    effects_.erase(found);
  }
}

int SdlAudio::playEffect(std::string_view path, bool loop) {
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) {
    return 0;
  }
  // Channel -1 takes any free one. The last argument counts repeats, so 0 plays once, unlike the
  // music call's 1.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 && static_cast<int>(channelIds_.size()) < kMostChannels) {
    // Every channel busy: add more, with the effect volume, and try once again.
    const int count = std::min(kMostChannels, static_cast<int>(channelIds_.size()) * 2);
    channelIds_.resize(static_cast<std::size_t>(Mix_AllocateChannels(count)), 0);
    // New channels start at full volume and would sound louder than the rest without this.
    Mix_Volume(-1, mixerVolume(effectVolume()));
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0 || channel >= static_cast<int>(channelIds_.size())) {
    return 0;
  }
  // Counting up first makes the first id 1, which leaves 0 to mean that nothing was played.
  const int id = ++lastEffectId_;
  channelIds_[static_cast<std::size_t>(channel)] = id;
  return id;
}

void SdlAudio::stopEffect(int id) {
  // Idle slots hold 0, so searching for it would match a channel that this id never started.
  if (id <= 0) {
    return;
  }
  const auto channel = std::find(channelIds_.begin(), channelIds_.end(), id);
  if (channel != channelIds_.end()) {
    Mix_HaltChannel(static_cast<int>(channel - channelIds_.begin()));
    *channel = 0;
  }
}

void SdlAudio::applyMusicVolume(float volume) {
  Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudio::applyEffectVolume(float volume) {
  Mix_Volume(-1, mixerVolume(volume));
}

std::unique_ptr<engine::AudioEngine> openAudio() {
  if (auto audio = SdlAudio::open()) {
    return audio;
  }
  return std::make_unique<engine::SilentAudio>();
}

}  // namespace sdl
