// The shared-services singleton: state that one screen hands to the next but that is never saved
// (language, the next run's difficulty and variant, one-shot popup flags), and the lookups every
// screen needs (cat folders, ride animations, skill powers and their labels, pack icons, the
// calendar-day comparison of the daily login bonus, language variants of layouts and pictures).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Node;
class Widget;
}  // namespace engine

namespace pawsprint {

class Common {
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  /// Skill powers 1-4 of a cat and ride: extra jumps, longer actions, fish multiplier, lives.
  using SkillPowers = std::array<int, 4>;
  /// One label picture path per skill power; empty for no label.
  using SkillLabels = std::array<std::string, 4>;
  /// Seconds of calendar time, as std::time gives them.
  using Clock = std::function<std::time_t()>;

  /// isOneDayCourse: today's day of the month is one more than that of the last time.
  static constexpr int kConsecutiveDay = 1;
  /// isOneDayCourse: another date, not the consecutive day.
  static constexpr int kNewDayAfterGap = 2;
  /// isOneDayCourse: the same calendar date.
  static constexpr int kSameDay = -1;

  /// Reached through getInstance(); the key keeps other code from making a second one.
  explicit Common(ConstructionKey);
  Common(const Common&) = delete;
  Common& operator=(const Common&) = delete;

  /// The singleton, created and initialize()d on first use.
  static Common* getInstance();
  /// Drops the singleton (and any test clock) so the next getInstance() starts afresh. Tests only.
  static void resetInstanceForTesting();

  /// Sets the hand-over state to its launch values.
  void initialize();

  /// Adds the contributions of cat `cat` (0-8) and ride `ride` (0-5) to `powers`; an id outside
  /// its table (the shop passes -1) adds nothing. The caller zeroes `powers` first.
  static void getSkillParameter(SkillPowers& powers, int cat, int ride);
  /// The label picture paths for `powers`, in the folder of the current language.
  SkillLabels getSkillString(const SkillPowers& powers) const;

  /// Picture folder of cat `cat`, e.g. "data/pic/Charactor/white/"; empty for an invalid id.
  std::string getStrCharaPath(int cat) const;
  /// Skeletal animation name of ride `ride`, e.g. "ANIMCharaNoRide"; empty for an invalid id.
  std::string getStrRidePath(int ride) const;
  /// Armature file of cat `cat` on ride `ride`: folder + animation name + ".ExportJson".
  std::string getCharaArmatureFile(int cat, int ride) const;
  /// Shop icon of music pack `id`; the Purple icon for an id outside 0-5.
  std::string getStrBgmPath(int id) const;
  /// Shop icon of sound pack `id`; the Pink icon for an id other than 0 and 1.
  std::string getStrSoundPath(int id) const;

  /// Compares the local calendar dates of now and `lastTime` (seconds): kConsecutiveDay when
  /// today's day of the month is exactly one more (month and year are not looked at),
  /// kNewDayAfterGap when the date differs otherwise, kSameDay on the same date.
  int isOneDayCourse(long lastTime) const;
  /// Now, in calendar seconds, from the real clock or the one a test installed.
  std::time_t getCurrentTime() const;
  /// Makes getCurrentTime and isOneDayCourse read `clock`; an empty clock restores the real one.
  void setClockForTesting(Clock clock);

  /// Path of layout `name` ("UIOption" -> "data/pic/UIOption.json"), its "_en" twin in English.
  std::string getLayoutPath(std::string_view name) const;
  /// Path of picture `file` in `folder` (ending in '/') for a picture that has an English twin:
  /// in English it lies in the "en/" folder below.
  std::string getLanguageImagePath(std::string_view folder, std::string_view file) const;

  // ---- Trophies (defined in trophy/, library game_trophy) -----------------------------------
  /// The award check: earns every trophy whose condition now holds (in id order, so one award
  /// can make a later one due), pays its fish, saves the player data whatever was earned, slides
  /// one popup per award into `layer` at `zOrder` and plays one award sound. Returns the count.
  /// Into a plain layer the popups stack upwards; into a screen's `TrophyGetBand` they come one
  /// after another, in its place.
  int addLayoutTrophyGet(engine::Node& layer, int zOrder);
  /// The fish bonus of trophy `id` (0 to kTrophyCount - 1); 0 for any other id.
  static int getTropyFishBonus(int id);
  /// Fills a freshly loaded trophy list (data/pic/UITrophy.json): rows, marks, pictures of the
  /// current language, bonuses, statistics and the language panel. Neither attaches nor moves it.
  void changeLayoutTrophy(engine::Widget& layout) const;

  bool mTitleOpening = false;  // the title plays its opening animation when it next opens
  int mDifficulty = 0;         // difficulty id of the next run: 0 Easy, 1 Normal, 2 Hard
  bool mSecretMode = false;    // the next run uses the secret variant
  /// Makes `index` (into catalogue::kLanguages; the fallback language outside it) the language
  /// of the texts and pictures; mLanguageJp follows.
  void setLanguage(std::size_t index);
  /// The current language's index into catalogue::kLanguages.
  std::size_t language() const { return mLanguage; }

  bool mLanguageJp = false;          // Japanese assets and texts (derived: set through setLanguage)
  bool mLoginBonusPending = false;   // a daily login bonus is due and its popup is open
  int mStoryChapter = 0;             // chapter 1-4 the comic screen shows
  bool mReviewPopupPending = false;  // the title shows the review request when it next opens
  /// The course seed of the next runs when set (a run played again from its proof); otherwise each
  /// run takes a new one.
  std::optional<std::uint64_t> mFixedRunSeed;

 private:
  Clock mClock;
  std::size_t mLanguage = 0;
};

}  // namespace pawsprint
