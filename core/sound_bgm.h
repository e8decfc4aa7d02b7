// The sound manager: every sound of the game has a method named after it, and every screen plays
// music and effects through these. Run effects come in one variant per sound pack, run music in
// one track per music pack.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AudioEngine;
}

namespace pawsprint {

class SoundBgm {
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  explicit SoundBgm(ConstructionKey);
  SoundBgm(const SoundBgm&) = delete;
  SoundBgm& operator=(const SoundBgm&) = delete;

  /// The singleton, made on first use: both remembered ids -1, both volumes 1.0.
  static SoundBgm* getInstance();
  /// Drops the singleton so the next getInstance() starts afresh. Tests only.
  static void resetInstanceForTesting();
  /// Forgets the remembered effects and sets both volumes to 1.0.
  void initialize();

  // ---- Music (data/bgm/) ------------------------------------------------------------------
  /// The opening jingle, once, whatever plays.
  void playBgmDefault();
  /// The title music, looped, unless some music plays.
  void playBgmTitle();
  /// The run music of music pack 0-5, looped, unless some music plays; other packs do nothing.
  void playBgmGame(int pack);
  void stopBgm();

  // ---- Preloading: true loads, false unloads ----------------------------------------------
  void loadSoundPeya();
  void loadSoundKettei();
  /// Preloads the run-start sound whatever the flag.
  void loadSoundMain(bool load);
  void loadSoundEnemyRun(bool load);
  /// The run set: speed-up, result and score, then the nine effects of sound pack 0-2.
  /// Unloading also forgets the remembered attack and fish effects.
  void loadSoundGame(int pack, bool load);
  void loadSoundStory(bool load);

  // ---- Effects ------------------------------------------------------------------------------
  void playSoundKettei();
  void playSoundPeya();
  void playSoundPeyaFalse();
  void playSoundRunStart();
  void playSoundEnemyRun();
  void playSoundGameJump(int pack);
  void playSoundGameSliding(int pack);
  /// Stops the attack loop that plays; with `play`, starts the pack's attack loop.
  void playSoundGameAttack(int pack, bool play);
  void playSoundOptionAttack();
  void playSoundGameDeffense(int pack);
  void playSoundGameAttackEnemy(int pack);
  void playSoundGameDeffenseBlock(int pack);
  void playSoundGameChakuchi(int pack);
  void playSoundGameDamage(int pack);
  /// Restarts the fish sound: at most one plays at a time.
  void playSoundGameFish(int pack);
  void playSoundSpeedUp();
  void playSoundResult();
  void playSoundScoreEnd();
  /// The revival has no sound of its own.
  void playSoundRebirth();
  void playSoundBook();
  void playSoundKansei();
  void playSoundPoint();
  void playSoundTrumpet();

  /// Id of the attack loop now playing, -1 when none.
  int attackEffectId() const { return mAttackEffect; }
  /// Id of the last fish effect started, -1 when none.
  int fishEffectId() const { return mFishEffect; }

 private:
  static std::unique_ptr<SoundBgm>& instanceSlot();
  engine::AudioEngine& audio() const;
  void playOnce(std::string_view path);
  void preload(std::string_view path, bool load);

  int mAttackEffect = -1;
  int mFishEffect = -1;
};

}  // namespace pawsprint
