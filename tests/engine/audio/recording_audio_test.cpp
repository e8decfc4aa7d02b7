/*
 * Drives a fresh recording engine through music, effect, preload and volume calls, then reads back
 * both the state those calls left and the log of the calls themselves. The music cases come from a
 * table whose steps are turned into engine calls one by one, so a new sequence needs only a new
 * row. The last test goes through the global accessor instead, and has to take its local engine
 * out again before it ends.
 */
#include "engine/audio/recording_audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"

namespace {

using engine::RecordingAudio;
using testing::ElementsAre;

enum class Step { PlayLoop, PlayOnce, PlayOther, Stop, Pause, Resume, Finish };

// PlayLoop and PlayOnce use one path, so those cases differ in the loop flag alone. PlayOther
// needs another path, or a replaced track could not be told from the old one.
void apply(RecordingAudio& audio, Step step) {
  switch (step) {
    case Step::PlayLoop:
      return audio.playMusic("data/bgm/BgmMain.mp3", true);
    case Step::PlayOnce:
      return audio.playMusic("data/bgm/BgmMain.mp3", false);
    case Step::PlayOther:
      return audio.playMusic("data/bgm/Bgm04.mp3", true);
    case Step::Stop:
      return audio.stopMusic();
    case Step::Pause:
      return audio.pauseMusic();
    case Step::Resume:
      return audio.resumeMusic();
    case Step::Finish:
      return audio.finishOneShotSounds();
  }
}

TEST(RecordingAudio, MusicStateFollowsPlayStopPauseResumeAndTheEndOfATrack) {
  using enum Step;
  // The state expected once all the steps have run; nothing is checked between steps.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool playing;
    bool paused;
    // A paused track keeps its path, while a stopped or ended one gives it up.
    const char* path;
  };
  const Case cases[] = {
      {"nothing started", {}, false, false, ""},
      {"playing", {PlayLoop}, true, false, "data/bgm/BgmMain.mp3"},
      {"stopped", {PlayLoop, Stop}, false, false, ""},
      {"paused", {PlayLoop, Pause}, false, true, "data/bgm/BgmMain.mp3"},
      {"resumed", {PlayLoop, Pause, Resume}, true, false, "data/bgm/BgmMain.mp3"},
      {"resume after stop starts nothing", {PlayLoop, Stop, Resume}, false, false, ""},
      {"pause with nothing playing, then resume", {Pause, Resume}, false, false, ""},
      {"stopped while paused", {PlayLoop, Pause, Stop, Resume}, false, false, ""},
      {"new track replaces a paused one",
       {PlayLoop, Pause, PlayOther},
       true,
       false,
       "data/bgm/Bgm04.mp3"},
      {"a track played once ends", {PlayOnce, Finish}, false, false, ""},
      {"a looped track goes on", {PlayLoop, Finish}, true, false, "data/bgm/BgmMain.mp3"},
      {"a paused track does not end",
       {PlayOnce, Pause, Finish, Resume},
       true,
       false,
       "data/bgm/BgmMain.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own recorder, so neither a track nor a recorded call carries over into
    // the next.
    RecordingAudio audio;
    for (const Step step : c.steps) {
      apply(audio, step);
    }
    EXPECT_EQ(audio.isMusicPlaying(), c.playing);
    EXPECT_EQ(audio.isMusicPaused(), c.paused);
    EXPECT_EQ(audio.musicPath(), c.path);
    // Finish stands for time passing and is not recorded, so it is taken off the count: PlayOnce,
    // Pause, Finish, Resume is four steps but three calls. A call that changes nothing, such as
    // Resume after Stop, is still recorded.
    EXPECT_EQ(audio.calls().size(), c.steps.size() - static_cast<std::size_t>(std::count(
                                                         c.steps.begin(), c.steps.end(), Finish)));
  }
}

// Effects are told apart by id and not by path: the same file is played twice, and stopping the
// first must leave the second alone.
TEST(RecordingAudio, EffectsGetFreshIdsAndStopOnlyTheOneAskedFor) {
  RecordingAudio audio;
  const int firstAttack = audio.playEffect("data/sound/Game/SeAttack01.wav", true);
  const int fish = audio.playEffect("data/sound/Game/SeFish01.wav", false);
  audio.stopEffect(firstAttack);
  // Played after the first was stopped, when a reused id would be most likely to show. With reuse,
  // a caller still holding the old id could stop the new sound.
  const int secondAttack = audio.playEffect("data/sound/Game/SeAttack01.wav", true);
  audio.stopEffect(0);     // no effect
  audio.stopEffect(fish);  // stopping twice is harmless
  audio.stopEffect(fish);

  EXPECT_GT(firstAttack, 0);
  EXPECT_NE(firstAttack, fish);
  EXPECT_NE(secondAttack, firstAttack);  // ids are never reused
  EXPECT_EQ(audio.playingCount("data/sound/Game/SeAttack01.wav"), 1u);
  EXPECT_EQ(audio.playingCount("data/sound/Game/SeFish01.wav"), 0u);
  // An assertion, because begin() of an empty container must not be dereferenced on the next line.
  ASSERT_EQ(audio.playingEffects().size(), 1u);
  EXPECT_EQ(audio.playingEffects().begin()->first, secondAttack);
}

TEST(RecordingAudio, EffectsPlayedOnceEndWhenTimePassesAndLoopsGoOn) {
  RecordingAudio audio;
  audio.playEffect("data/sound/SeKettei.wav", false);
  const int loop = audio.playEffect("data/sound/Game/SeAttack02.wav", true);
  // Ends what was played once, without any real waiting; the looped effect has to survive it.
  audio.finishOneShotSounds();
  ASSERT_EQ(audio.playingEffects().size(), 1u);
  EXPECT_EQ(audio.playingEffects().begin()->first, loop);
}

TEST(RecordingAudio, PreloadedFilesAreTrackedUntilUnloaded) {
  RecordingAudio audio;
  audio.preloadEffect("data/sound/SeSpeedUp.wav");
  audio.preloadEffect("data/sound/SeResult.wav");
  audio.unloadEffect("data/sound/SeSpeedUp.wav");
  // Unloading a path that was never preloaded must neither fail nor leave an entry behind.
  audio.unloadEffect("data/sound/SeNeverLoaded.wav");
  EXPECT_FALSE(audio.isPreloaded("data/sound/SeSpeedUp.wav"));
  EXPECT_TRUE(audio.isPreloaded("data/sound/SeResult.wav"));
  EXPECT_FALSE(audio.isPreloaded("data/sound/SeNeverLoaded.wav"));
}

TEST(RecordingAudio, CallsAreRecordedInOrderWithTheirArguments) {
  RecordingAudio audio;
  audio.setMusicVolume(0.7f);
  audio.preloadEffect("data/sound/SeKettei.wav");
  audio.playMusic("data/bgm/BgmDefault.mp3", false);
  audio.playEffect("data/sound/SeKettei.wav", false);
  audio.pauseMusic();
  // The literal 1 relies on a fresh recorder giving its first effect the id 1, as the expected
  // texts also do.
  audio.stopEffect(1);
  EXPECT_THAT(
      audio.callTexts(),
      ElementsAre("setMusicVolume 0.7", "preloadEffect data/sound/SeKettei.wav",
                  "playMusic data/bgm/BgmDefault.mp3 once",
                  "playEffect data/sound/SeKettei.wav once -> 1", "pauseMusic", "stopEffect 1"));
  // Index 3 is the fourth call, playEffect. The entry holds the id that was returned as well as
  // the arguments passed in.
  EXPECT_EQ(audio.calls()[3], (engine::AudioCall{.operation = engine::AudioOperation::PlayEffect,
                                                 .path = "data/sound/SeKettei.wav",
                                                 .id = 1}));
}

// Both volumes go through the same requests. 1.5 becomes 1, -0.2 becomes 0, and NaN, which has no
// nearest bound, leaves the earlier value standing.
TEST(AudioVolume, OutOfRangeIsClampedAndNaNKeepsTheVolumeBothLogged) {
  struct Case {
    float requested;
    float applied;  // starting from 0.25
    bool logged;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0f, 0.0f, false}, {0.7f, 0.7f, false}, {1.0f, 1.0f, false},
      {1.5f, 1.0f, true},  {-0.2f, 0.0f, true}, {nan, 0.25f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    int lines = 0;
    // The sink counts into a local of this loop pass, so it must be put back before the pass ends.
    const engine::LogSink previous = engine::setLogSink(
        [&lines](engine::LogLevel, std::string_view, std::string_view) { ++lines; });
    RecordingAudio audio;
    // 0.25 lies in range, so it logs nothing, and it differs from both bounds, so a kept volume
    // cannot be mistaken for a clamped one.
    audio.setMusicVolume(0.25f);
    audio.setEffectVolume(0.25f);
    audio.setMusicVolume(c.requested);
    audio.setEffectVolume(c.requested);
    engine::setLogSink(previous);

    EXPECT_EQ(audio.musicVolume(), c.applied);
    EXPECT_EQ(audio.effectVolume(), c.applied);
    EXPECT_EQ(audio.calls().back().volume, c.applied);  // the backend is given the clamped value
    // One line from each of the two setters, or none when the request was in range.
    EXPECT_EQ(lines, c.logged ? 2 : 0);
  }
}

TEST(AudioEngineAccessor, FallsBackToSilenceAndReachesAnInstalledEngine) {
  engine::AudioEngine& fallback = engine::audioEngine();
  fallback.playMusic("data/bgm/BgmMain.mp3", true);
  EXPECT_FALSE(fallback.isMusicPlaying());
  // 0 is no effect's id, since real ids are above 0, and stopEffect(0) does nothing, so a caller
  // may pass it on unchecked.
  EXPECT_EQ(fallback.playEffect("data/sound/SeKettei.wav", false), 0);

  RecordingAudio recorder;
  engine::setAudioEngine(&recorder);
  engine::audioEngine().playMusic("data/bgm/BgmMain.mp3", true);
  EXPECT_TRUE(recorder.isMusicPlaying());
  EXPECT_EQ(&engine::audioEngine(), &recorder);

  // The accessor was given the address of a local, so it has to be cleared before the recorder
  // goes out of scope. Clearing it brings back the very same fallback object.
  engine::setAudioEngine(nullptr);
  EXPECT_EQ(&engine::audioEngine(), &fallback);
  EXPECT_THAT(recorder.callTexts(), ElementsAre("playMusic data/bgm/BgmMain.mp3 loop"));
}

}  // namespace
