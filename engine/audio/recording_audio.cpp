/*
 * Writes down audio requests as AudioCall entries and imitates their effect on a small model of
 * playing sound. The public requests append to calls_ first and then update the music fields,
 * playingEffects_ or preloaded_, so a request that changes nothing still leaves an entry. The
 * volume hooks only record. Time never passes by itself: a sound lasts until a stop request or
 * finishOneShotSounds, which adds no entry.
 */
#include "engine/audio/recording_audio.h"

#include <cstdio>
#include <iterator>

namespace engine {
namespace {

const char* nameOf(AudioOperation operation) {
  switch (operation) {
    case AudioOperation::PlayMusic:
      return "playMusic";
    case AudioOperation::StopMusic:
      return "stopMusic";
    case AudioOperation::PauseMusic:
      return "pauseMusic";
    case AudioOperation::ResumeMusic:
      return "resumeMusic";
    case AudioOperation::PreloadEffect:
      return "preloadEffect";
    case AudioOperation::UnloadEffect:
      return "unloadEffect";
    case AudioOperation::PlayEffect:
      return "playEffect";
    case AudioOperation::StopEffect:
      return "stopEffect";
    case AudioOperation::SetMusicVolume:
      return "setMusicVolume";
    case AudioOperation::SetEffectVolume:
      return "setEffectVolume";
  }
  // Reached only by a value outside the enumerators. With no default label above, compilers can
  // warn when a new operation lacks a name.
  return "?";
}

}  // namespace

std::string AudioCall::text() const {
  // Operations without arguments leave the switch by break, so their text is the bare name, such
  // as "stopMusic".
  std::string out = nameOf(operation);
  switch (operation) {
    case AudioOperation::PlayMusic:
      return out + " " + path + (loop ? " loop" : " once");
    case AudioOperation::PreloadEffect:
    case AudioOperation::UnloadEffect:
      return out + " " + path;
    case AudioOperation::PlayEffect:
      return out + " " + path + (loop ? " loop" : " once") + " -> " + std::to_string(id);
    case AudioOperation::StopEffect:
      return out + " " + std::to_string(id);
    case AudioOperation::SetMusicVolume:
    case AudioOperation::SetEffectVolume: {
      char number[32];
      // %g drops trailing zeros, so 0.5 reads "setMusicVolume 0.5" and 1.0 reads "setMusicVolume
      // 1". Assertions must use that short form.
      std::snprintf(number, sizeof number, " %g", static_cast<double>(volume));
      return out + number;
    }
    case AudioOperation::StopMusic:
    case AudioOperation::PauseMusic:
    case AudioOperation::ResumeMusic:
      break;
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const AudioCall& call) {
  return out << call.text();
}

void RecordingAudio::playMusic(std::string_view path, bool loop) {
  calls_.push_back(
      {.operation = AudioOperation::PlayMusic, .path = std::string(path), .loop = loop});
  // New music replaces whatever was playing or paused, and no stop entry is added for the old
  // piece.
  music_ = Music::Playing;
  musicPath_ = path;
  musicLoops_ = loop;
}

void RecordingAudio::stopMusic() {
  calls_.push_back({.operation = AudioOperation::StopMusic});
  endMusic();
}

void RecordingAudio::pauseMusic() {
  calls_.push_back({.operation = AudioOperation::PauseMusic});
  // Pausing with no music must leave None, or a later resume would start music that has no path.
  if (music_ == Music::Playing) {
    music_ = Music::Paused;
  }
}

void RecordingAudio::resumeMusic() {
  calls_.push_back({.operation = AudioOperation::ResumeMusic});
  // Only paused music resumes; after stopMusic this changes nothing but the call list.
  if (music_ == Music::Paused) {
    music_ = Music::Playing;
  }
}

void RecordingAudio::preloadEffect(std::string_view path) {
  calls_.push_back({.operation = AudioOperation::PreloadEffect, .path = std::string(path)});
  // A set keeps one entry per path, so a single unload undoes repeated preloads.
  preloaded_.emplace(path);
}

void RecordingAudio::unloadEffect(std::string_view path) {
  calls_.push_back({.operation = AudioOperation::UnloadEffect, .path = std::string(path)});
  // The transparent comparator lets find take the string_view without building a string. Unloading
  // an unknown path is harmless.
  if (const auto entry = preloaded_.find(path); entry != preloaded_.end()) {
    preloaded_.erase(entry);
  }
}

int RecordingAudio::playEffect(std::string_view path, bool loop) {
  // Incrementing first makes the first id 1. clearCalls leaves the counter alone, so ids stay
  // distinct across it.
  const int id = ++lastEffectId_;
  calls_.push_back(
      {.operation = AudioOperation::PlayEffect, .path = std::string(path), .loop = loop, .id = id});
  playingEffects_[id] = {std::string(path), loop};
  return id;
}

void RecordingAudio::stopEffect(int id) {
  calls_.push_back({.operation = AudioOperation::StopEffect, .id = id});
  // Erasing an id that is unknown or already finished does nothing.
  playingEffects_.erase(id);
}

std::vector<std::string> RecordingAudio::callTexts() const {
  std::vector<std::string> texts;
  texts.reserve(calls_.size());
  for (const AudioCall& call : calls_) {
    texts.push_back(call.text());
  }
  return texts;
}

std::size_t RecordingAudio::playingCount(std::string_view path) const {
  std::size_t count = 0;
  for (const auto& [id, effect] : playingEffects_) {
    // The same file can play several times under different ids, and each of those plays counts.
    count += effect.path == path ? 1 : 0;
  }
  return count;
}

void RecordingAudio::finishOneShotSounds() {
  if (music_ == Music::Playing && !musicLoops_) {  // paused music does not advance
    endMusic();
  }
  // With a looped effect 1 and a single-play effect 2, only 1 remains.
  std::erase_if(playingEffects_, [](const auto& entry) { return !entry.second.loop; });
}

void RecordingAudio::applyMusicVolume(float volume) {
  calls_.push_back({.operation = AudioOperation::SetMusicVolume, .volume = volume});
}

void RecordingAudio::applyEffectVolume(float volume) {
  calls_.push_back({.operation = AudioOperation::SetEffectVolume, .volume = volume});
}

// Clears the path and loop flag along with the state, keeping musicPath() empty whenever no music
// is playing or paused. Records nothing, so finishOneShotSounds can share it with stopMusic.
void RecordingAudio::endMusic() {
  music_ = Music::None;
  musicPath_.clear();
  musicLoops_ = false;
}

}  // namespace engine
