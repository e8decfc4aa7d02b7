/*
 * Plays the game's music and sound effects by turning requests, some with a pack number, into file
 * paths for the shared audio engine. One lazily created instance serves callers and is initialized
 * before it is handed out. One-shot effects go through playOnce, which drops the handle; the
 * attack and fish sounds keep theirs, so that a later call can stop the earlier sound. Title and
 * game music start only when no music is playing, so a change of track needs stopBgm first.
 */
#include "core/sound_bgm.h"

#include <array>
#include <string>

#include "engine/audio/audio_engine.h"

namespace pawsprint {
namespace {

// The sounds of a run that come in one file per sound pack: "data/sound/Game/<name>0N.wav".
enum class PackSound { Jump, Sliding, Attack, Shield, Enemy, Block, Chakuchi, Damage, Fish };

// Indexed by PackSound, so both lists must keep the same order and length: Shield is 3 and picks
// "SeDeffense".
constexpr std::array<const char*, 9> kPackSoundNames = {
    "SeJump",  "SeSliding",  "SeAttack", "SeDeffense", "SeEnemy",
    "SeBlock", "SeChakuchi", "SeDamage", "SeFish",
};

constexpr std::array<const char*, 6> kGameMusic = {
    "data/bgm/Bgm01.mp3", "data/bgm/Bgm02.mp3", "data/bgm/Bgm03.mp3",
    "data/bgm/Bgm04.mp3", "data/bgm/Bgm05.mp3", "data/bgm/Bgm06.mp3",
};

// Speed-up, result and score belong to every run, whatever the pack.
constexpr std::array<const char*, 3> kRunSounds = {
    "data/sound/SeSpeedUp.wav", "data/sound/SeResult.wav", "data/sound/SeScore.wav"};

constexpr std::array<const char*, 5> kStorySounds = {
    "data/sound/SeBook.wav", "data/sound/SeKansei.wav", "data/sound/SePoint.wav",
    "data/sound/SeTrumpet.wav", "data/sound/SePoka.wav"};

/// Pack 0 ends in "01", pack 1 in "02", any other in "03".
std::string packSoundPath(PackSound sound, int pack) {
  // For example, Fish with pack 1 gives "data/sound/Game/SeFish02.wav". A negative pack also ends
  // in "03", so the result always names one of three files.
  const char* suffix = pack == 0 ? "01" : pack == 1 ? "02" : "03";
  return std::string("data/sound/Game/") + kPackSoundNames[static_cast<std::size_t>(sound)] +
         suffix + ".wav";
}

}  // namespace

// std::make_unique calls this from outside the class, so it cannot be private; getInstance passes
// the key. Field values are set in initialize.
SoundBgm::SoundBgm(ConstructionKey) {}

std::unique_ptr<SoundBgm>& SoundBgm::instanceSlot() {
  // A function-local static is built on first use, which avoids depending on the initialization
  // order of other source files. Returning a reference lets getInstance and the reset work on the
  // same pointer.
  static std::unique_ptr<SoundBgm> instance;
  return instance;
}

SoundBgm* SoundBgm::getInstance() {
  auto& slot = instanceSlot();
  if (!slot) {
    slot = std::make_unique<SoundBgm>(ConstructionKey{});
    slot->initialize();
  }
  return slot.get();
}

// Pointers obtained from getInstance earlier dangle after this; callers must fetch the instance
// again.
void SoundBgm::resetInstanceForTesting() {
  instanceSlot().reset();
}

void SoundBgm::initialize() {
  // -1 means no handle is remembered. Both play methods test for it before stopping anything, so
  // it must be set before the first sound.
  mAttackEffect = -1;
  mFishEffect = -1;
  audio().setMusicVolume(1.0f);
  audio().setEffectVolume(1.0f);
}

engine::AudioEngine& SoundBgm::audio() const {
  return engine::audioEngine();
}

// The view may point into a temporary string from packSoundPath, which lives only until the
// calling statement ends.
void SoundBgm::playOnce(std::string_view path) {
  audio().playEffect(path, false);
}

void SoundBgm::preload(std::string_view path, bool load) {
  if (load) {
    audio().preloadEffect(path);
  } else {
    audio().unloadEffect(path);
  }
}

// ---- Music ------------------------------------------------------------------------------

void SoundBgm::playBgmDefault() {
  audio().playMusic("data/bgm/BgmDefault.mp3", false);
}

void SoundBgm::playBgmTitle() {
  if (!audio().isMusicPlaying()) {
    audio().playMusic("data/bgm/BgmMain.mp3", true);
  }
}

void SoundBgm::playBgmGame(int pack) {
  // Valid packs are 0 to 5: pack 5 plays Bgm06, while -1 or 6 leaves everything as it was. The
  // range is checked before the number becomes an array index.
  if (pack < 0 || pack >= static_cast<int>(kGameMusic.size()) || audio().isMusicPlaying()) {
    return;
  }
  audio().playMusic(kGameMusic[static_cast<std::size_t>(pack)], true);
}

void SoundBgm::stopBgm() {
  audio().stopMusic();
}

// ---- Preloading -------------------------------------------------------------------------

void SoundBgm::loadSoundPeya() {
  preload("data/sound/SePeya.wav", true);
  preload("data/sound/SePeyaFalse.wav", true);
}

void SoundBgm::loadSoundKettei() {
  preload("data/sound/SeKettei.wav", true);
}

void SoundBgm::loadSoundMain(bool) {
  preload("data/sound/SeRunStart.wav", true);
}

void SoundBgm::loadSoundEnemyRun(bool load) {
  preload("data/sound/SeEnemyRun.wav", load);
}

void SoundBgm::loadSoundGame(int pack, bool load) {
  for (const char* path : kRunSounds) {
    preload(path, load);
  }
  // Unlike packSoundPath, which maps every number to a file, this skips the pack's sounds outside
  // 0 to 2; the run sounds above are still handled.
  if (pack >= 0 && pack <= 2) {
    for (std::size_t sound = 0; sound < kPackSoundNames.size(); ++sound) {
      preload(packSoundPath(static_cast<PackSound>(sound), pack), load);
    }
  }
  // Unloading forgets both handles, so the next attack or fish sound starts without trying to stop
  // one from before the unload.
  if (!load) {
    mAttackEffect = -1;
    mFishEffect = -1;
  }
}

void SoundBgm::loadSoundStory(bool load) {
  for (const char* path : kStorySounds) {
    preload(path, load);
  }
}

// ---- Effects ------------------------------------------------------------------------------

void SoundBgm::playSoundKettei() {
  playOnce("data/sound/SeKettei.wav");
}
void SoundBgm::playSoundPeya() {
  playOnce("data/sound/SePeya.wav");
}
void SoundBgm::playSoundPeyaFalse() {
  playOnce("data/sound/SePeyaFalse.wav");
}
void SoundBgm::playSoundRunStart() {
  playOnce("data/sound/SeRunStart.wav");
}
void SoundBgm::playSoundEnemyRun() {
  playOnce("data/sound/SeEnemyRun.wav");
}

void SoundBgm::playSoundGameJump(int pack) {
  playOnce(packSoundPath(PackSound::Jump, pack));
}

void SoundBgm::playSoundGameSliding(int pack) {
  playOnce(packSoundPath(PackSound::Sliding, pack));
}

void SoundBgm::playSoundGameAttack(int pack, bool play) {
  // The previous loop is stopped before a new one starts, since overwriting its handle would leave
  // no way to stop it. With play false, the call only stops.
  if (mAttackEffect != -1) {
    audio().stopEffect(mAttackEffect);
  }
  if (play) {
    mAttackEffect = audio().playEffect(packSoundPath(PackSound::Attack, pack), true);
  }
}

// Plays pack 0's attack file once, without the loop and without touching mAttackEffect, so
// playSoundGameAttack cannot stop it.
void SoundBgm::playSoundOptionAttack() {
  playOnce("data/sound/Game/SeAttack01.wav");
}

void SoundBgm::playSoundGameDeffense(int pack) {
  playOnce(packSoundPath(PackSound::Shield, pack));
}

void SoundBgm::playSoundGameAttackEnemy(int pack) {
  playOnce(packSoundPath(PackSound::Enemy, pack));
}

void SoundBgm::playSoundGameDeffenseBlock(int pack) {
  playOnce(packSoundPath(PackSound::Block, pack));
}

void SoundBgm::playSoundGameChakuchi(int pack) {
  playOnce(packSoundPath(PackSound::Chakuchi, pack));
}

void SoundBgm::playSoundGameDamage(int pack) {
  playOnce(packSoundPath(PackSound::Damage, pack));
}

void SoundBgm::playSoundGameFish(int pack) {
  // Fish caught in quick succession cut each other off instead of piling up. The earlier sound may
  // already have ended by itself, so stopEffect can receive the handle of a finished effect.
  if (mFishEffect != -1) {
    audio().stopEffect(mFishEffect);
  }
  mFishEffect = audio().playEffect(packSoundPath(PackSound::Fish, pack), false);
}

void SoundBgm::playSoundSpeedUp() {
  playOnce("data/sound/SeSpeedUp.wav");
}
void SoundBgm::playSoundResult() {
  playOnce("data/sound/SeResult.wav");
}
void SoundBgm::playSoundScoreEnd() {
  playOnce("data/sound/SeScore.wav");
}
void SoundBgm::playSoundRebirth() {}
void SoundBgm::playSoundBook() {
  playOnce("data/sound/SeBook.wav");
}
void SoundBgm::playSoundKansei() {
  playOnce("data/sound/SeKansei.wav");
}
void SoundBgm::playSoundPoint() {
  playOnce("data/sound/SePoint.wav");
}
void SoundBgm::playSoundTrumpet() {
  playOnce("data/sound/SeTrumpet.wav");
}

}  // namespace pawsprint
