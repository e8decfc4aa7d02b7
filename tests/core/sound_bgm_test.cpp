/*
 * Checks which files SoundBgm plays, preloads and stops by reading the calls it makes on a
 * recording audio engine. The fixture installs that engine and recreates the singleton for each
 * test, then clears the log so that a test sees its own calls alone. Tests look either at the
 * logged calls or at the resulting state, such as the effects still playing. Effect ids remembered
 * by SoundBgm link one call to the next, with -1 meaning none.
 */
#include "core/sound_bgm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio.h"

namespace {

using pawsprint::SoundBgm;

class SoundBgmTest : public ::testing::Test {
 protected:
  // The engine goes in first because creating the singleton already sets the volumes on it.
  // Clearing the log last hides those creation calls but keeps the volumes, which the first test
  // reads.
  void SetUp() override {
    engine::setAudioEngine(&audio);
    SoundBgm::resetInstanceForTesting();
    sound = SoundBgm::getInstance();
    audio.clearCalls();
  }
  // Drops the singleton while the engine is still installed; the engine itself is a fixture member
  // and dies with the test.
  void TearDown() override {
    SoundBgm::resetInstanceForTesting();
    engine::setAudioEngine(nullptr);
  }

  // Keeps just the play calls, so stops or other operations logged around them do not disturb a
  // comparison.
  std::vector<std::string> playedEffects() const {
    std::vector<std::string> paths;
    for (const auto& call : audio.calls()) {
      if (call.operation == engine::AudioOperation::PlayEffect) {
        paths.push_back(call.path);
      }
    }
    return paths;
  }

  std::vector<std::string> preloaded() const {
    std::vector<std::string> paths;
    for (const auto& call : audio.calls()) {
      if (call.operation == engine::AudioOperation::PreloadEffect) {
        paths.push_back(call.path);
      }
    }
    return paths;
  }

  engine::RecordingAudio audio;
  SoundBgm* sound = nullptr;
};

TEST_F(SoundBgmTest, CreationForgetsEffectsAndSetsFullVolumes) {
  EXPECT_EQ(sound->attackEffectId(), -1);
  EXPECT_EQ(sound->fishEffectId(), -1);
  EXPECT_EQ(audio.musicVolume(), 1.0f);
  EXPECT_EQ(audio.effectVolume(), 1.0f);
}

TEST_F(SoundBgmTest, PackEffectsPickTheirFileByPack) {
  struct Case {
    void (SoundBgm::*play)(int);
    int pack;
    const char* file;
  };
  // Pack 0 selects file 01 and pack 1 file 02. Pack 2 selects 03, and so do the out-of-range packs
  // 5 and -1, so an unknown pack still makes a sound.
  const Case cases[] = {
      {&SoundBgm::playSoundGameJump, 0, "data/sound/Game/SeJump01.wav"},
      {&SoundBgm::playSoundGameJump, 1, "data/sound/Game/SeJump02.wav"},
      {&SoundBgm::playSoundGameJump, 5, "data/sound/Game/SeJump03.wav"},
      {&SoundBgm::playSoundGameSliding, -1, "data/sound/Game/SeSliding03.wav"},
      {&SoundBgm::playSoundGameDeffense, 2, "data/sound/Game/SeDeffense03.wav"},
      {&SoundBgm::playSoundGameAttackEnemy, 1, "data/sound/Game/SeEnemy02.wav"},
      {&SoundBgm::playSoundGameDeffenseBlock, 0, "data/sound/Game/SeBlock01.wav"},
      {&SoundBgm::playSoundGameChakuchi, 1, "data/sound/Game/SeChakuchi02.wav"},
      {&SoundBgm::playSoundGameDamage, 2, "data/sound/Game/SeDamage03.wav"},
      {&SoundBgm::playSoundGameFish, 0, "data/sound/Game/SeFish01.wav"},
  };
  for (const Case& c : cases) {
    audio.clearCalls();
    std::invoke(c.play, *sound, c.pack);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{c.file});
    // Guards the back() call below, which is undefined on an empty log.
    ASSERT_FALSE(audio.calls().empty());
    EXPECT_FALSE(audio.calls().back().loop);
  }
}

TEST_F(SoundBgmTest, GameMusicStartsOnlyWhenNothingPlaysAndOnlyForItsPacks) {
  // The file number is the pack plus one, so pack 3 plays Bgm04.
  sound->playBgmGame(3);
  EXPECT_EQ(audio.musicPath(), "data/bgm/Bgm04.mp3");
  EXPECT_TRUE(audio.calls().back().loop);
  audio.clearCalls();
  sound->playBgmGame(3);
  sound->playBgmTitle();  // keeps the run music
  EXPECT_TRUE(audio.calls().empty());
  // Without this stop, pack 6 would be refused because music is playing, and the test would not
  // show that the pack itself has no music. The silence that follows also lets the title music
  // start.
  sound->stopBgm();
  sound->playBgmGame(6);
  EXPECT_FALSE(audio.isMusicPlaying());
  sound->playBgmTitle();
  EXPECT_EQ(audio.musicPath(), "data/bgm/BgmMain.mp3");
  sound->playBgmDefault();  // the jingle plays whatever plays
  EXPECT_EQ(audio.musicPath(), "data/bgm/BgmDefault.mp3");
  EXPECT_FALSE(audio.calls().back().loop);
}

TEST_F(SoundBgmTest, OneAttackLoopAtATimeAndNoneAfterTheAttackEnds) {
  sound->playSoundGameAttack(1, true);
  sound->playSoundGameAttack(1, true);
  EXPECT_EQ(audio.playingCount("data/sound/Game/SeAttack02.wav"), 1u);
  // Looks the loop up by its remembered id; at() throws if that id is no longer playing.
  EXPECT_TRUE(audio.playingEffects().at(sound->attackEffectId()).loop);
  sound->playSoundGameAttack(1, false);
  EXPECT_EQ(audio.playingCount("data/sound/Game/SeAttack02.wav"), 0u);
}

TEST_F(SoundBgmTest, RapidFishPickupsRestartTheSoundInsteadOfPilingUp) {
  // Repeats within one test without ending the sound, so a count of 1 means each pickup replaced
  // the one before.
  for (int i = 0; i < 5; ++i) {
    sound->playSoundGameFish(2);
  }
  EXPECT_EQ(audio.playingCount("data/sound/Game/SeFish03.wav"), 1u);
}

TEST_F(SoundBgmTest, RunSetHasTwelveFilesForAPackAndThreeOtherwise) {
  sound->loadSoundGame(2, true);
  const auto files = preloaded();
  // Three files come before the pack's jump sound at index 3, and nine run from there to the end.
  // Pack 7 preloads three files in total: loading does not fall back to the 03 files as playing
  // does.
  ASSERT_EQ(files.size(), 12u);
  EXPECT_EQ(files.front(), "data/sound/SeSpeedUp.wav");
  EXPECT_EQ(files[3], "data/sound/Game/SeJump03.wav");
  EXPECT_EQ(files.back(), "data/sound/Game/SeFish03.wav");
  audio.clearCalls();
  sound->loadSoundGame(7, true);
  EXPECT_EQ(preloaded().size(), 3u);
}

TEST_F(SoundBgmTest, UnloadingTheRunSetForgetsTheRememberedEffects) {
  sound->loadSoundGame(0, true);
  sound->playSoundGameAttack(0, true);
  sound->playSoundGameFish(0);
  // Passing false unloads the set. Both ids must return to -1, or a later call could act on an
  // effect that is gone.
  sound->loadSoundGame(0, false);
  EXPECT_FALSE(audio.isPreloaded("data/sound/Game/SeFish01.wav"));
  EXPECT_EQ(sound->attackEffectId(), -1);
  EXPECT_EQ(sound->fishEffectId(), -1);
}

TEST_F(SoundBgmTest, MainSetPreloadsWhateverTheFlagAndRebirthIsSilent) {
  // Unlike loadSoundGame, where false unloads, false still preloads here.
  sound->loadSoundMain(false);
  EXPECT_TRUE(audio.isPreloaded("data/sound/SeRunStart.wav"));
  audio.clearCalls();
  sound->playSoundRebirth();
  EXPECT_TRUE(audio.calls().empty());
}

}  // namespace
