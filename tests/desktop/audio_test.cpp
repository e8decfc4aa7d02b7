// The SDL2_mixer backend on SDL's dummy audio driver: effects get ids of their own that stop only
// their sound, looping effects go on until stopped, music pauses and resumes, and files that do
// not exist play nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/files.h"
#include "sdl/sdl_audio.h"
#include "tests/support/temp_folder.h"

namespace {

// A second of 8-bit mono silence at 8 kHz: the smallest valid WAV file worth playing.
void writeWav(const std::string& path) {
  const std::uint32_t samples = 8000;
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  out.write("data", 4);
  u32(samples);
  for (std::uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(128));
}

class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    writeWav(folder.file("effect.wav"));
    writeWav(folder.file("music.wav"));
    engine::setDataDirectory(folder.path());
    audio = sdl::SdlAudio::open();
    ASSERT_NE(audio, nullptr) << "the dummy audio driver should open (SDL_AUDIODRIVER=dummy)";
  }

  testing_support::TempFolder folder;
  std::unique_ptr<sdl::SdlAudio> audio;
};

TEST_F(MixerAudio, StoppingAnOldIdLeavesTheNewerEffectPlaying) {
  const int first = audio->playEffect("data/effect.wav", true);
  const int second = audio->playEffect("data/effect.wav", true);
  EXPECT_GT(first, 0);
  EXPECT_GT(second, first);
  audio->stopEffect(first);
  audio->stopEffect(first);  // twice: harmless
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio->stopEffect(second);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudio, ManyEffectsAtOnceAllGetIds) {
  // More than the first channels: the backend adds channels instead of dropping sounds.
  for (int i = 0; i < 40; ++i) {
    EXPECT_GT(audio->playEffect("data/effect.wav", true), 0) << i;
  }
  EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(MixerAudio, MissingFilesPlayNothing) {
  EXPECT_EQ(audio->playEffect("data/no-such.wav", false), 0);
  audio->playMusic("data/no-such.mp3", true);
  EXPECT_FALSE(audio->isMusicPlaying());
  audio->stopEffect(0);
}

TEST_F(MixerAudio, MusicPausesResumesAndStops) {
  audio->playMusic("data/music.wav", true);
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->pauseMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
  audio->resumeMusic();
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->stopMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
  audio->resumeMusic();  // stopped, not paused: stays stopped
  EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(MixerAudio, VolumesReachTheMixer) {
  audio->setMusicVolume(0.5f);
  audio->setEffectVolume(0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
  audio->setEffectVolume(0.0f);
  for (int i = 0; i < 20; ++i) audio->playEffect("data/effect.wav", true);  // new channels too
  EXPECT_EQ(Mix_Volume(19, -1), 0);
}

}  // namespace
