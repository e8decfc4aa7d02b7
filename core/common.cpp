/*
 * Turns the ids of cats, rides, packs and skill powers into asset paths and numbers by
 * bounds-checked table lookups, and answers calendar-day questions from a replaceable clock. The
 * path builders for labels, layouts and pictures branch on the Japanese flag that setLanguage
 * derives, so the language must be set before they are called; paths built earlier do not change.
 */
#include "core/common.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "catalogue/catalogue_tables.h"
#include "core/common_tables.h"
#include "core/singleton.h"

namespace pawsprint {
namespace {

using namespace common_tables;

std::time_t realTime() {
  return std::time(nullptr);
}

// The entry of `table` at `id`, or nullopt for an id outside it.
template <typename T, std::size_t N>
std::optional<T> entry(const std::array<T, N>& table, int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= N) {
    return std::nullopt;
  }
  return table[static_cast<std::size_t>(id)];
}

// Fills a struct of its own through localtime_r, so isOneDayCourse can hold two dates at once;
// std::localtime may reuse one shared buffer.
std::optional<std::tm> localDate(std::time_t time) {
  std::tm date{};
  if (localtime_r(&time, &date) == nullptr) {
    return std::nullopt;
  }
  return date;
}

}  // namespace

Common::Common(ConstructionKey) : mClock(realTime) {}

Common* Common::getInstance() {
  return SingletonSlot<Common>::get([] { return std::make_unique<Common>(ConstructionKey{}); });
}

void Common::resetInstanceForTesting() {
  SingletonSlot<Common>::reset();
}

void Common::initialize() {
  mTitleOpening = true;
  mDifficulty = 0;
  mSecretMode = false;
  setLanguage(0);  // the catalogue's first language: Japanese
  mLoginBonusPending = false;
  mStoryChapter = 1;
  mReviewPopupPending = false;
}

void Common::setLanguage(std::size_t index) {
  mLanguage = index < catalogue::kLanguages.size() ? index : catalogue::kFallbackLanguage;
  // Derived from the resolved mLanguage, not from index, so the flag also matches after an
  // out-of-range index fell back.
  mLanguageJp = catalogue::kLanguages[mLanguage] == "ja";
}

void Common::getSkillParameter(SkillPowers& powers, int cat, int ride) {
  for (const std::optional<SkillRow>& row : {entry(kCatSkill, cat), entry(kRideSkill, ride)}) {
    if (row) {
      // Adds element by element onto what powers already holds: 1 from the cat and 1 from the ride
      // make 2, which getSkillString shows as labelUpBig.png.
      std::transform(powers.begin(), powers.end(), row->begin(), powers.begin(), std::plus<>{});
    }
  }
}

Common::SkillLabels Common::getSkillString(const SkillPowers& powers) const {
  const std::string_view folder = mLanguageJp ? kSkillLabelFolderJp : kSkillLabelFolderEn;
  SkillLabels labels;
  for (std::size_t i = 0; i < powers.size(); ++i) {
    // Power 3, the fish multiplier, has its own wider scale of labels.
    const std::optional<std::string_view> file =
        i == 2 ? entry(kFishRateLabel, powers[i]) : entry(kSkillLabel, powers[i]);
    // A power beyond its table and a power with an empty name both leave the label empty; without
    // the second test, power 0 would yield the bare folder path.
    if (file && !file->empty()) {
      labels[i] = std::string(folder) + std::string(*file);
    }
  }
  return labels;
}

std::string Common::getStrCharaPath(int cat) const {
  return std::string(entry(kCharaPath, cat).value_or(""));
}

std::string Common::getStrRidePath(int ride) const {
  return std::string(entry(kRideAnimName, ride).value_or(""));
}

std::string Common::getCharaArmatureFile(int cat, int ride) const {
  return getStrCharaPath(cat) + getStrRidePath(ride) + std::string(kArmatureFileEnding);
}

std::string Common::getStrBgmPath(int id) const {
  return std::string(entry(kBgmIcon, id).value_or(kBgmIcon.back()));
}

std::string Common::getStrSoundPath(int id) const {
  return std::string(entry(kSoundIcon, id).value_or(kSoundIcon.back()));
}

int Common::isOneDayCourse(long lastTime) const {
  const std::optional<std::tm> today = localDate(getCurrentTime());
  const std::optional<std::tm> last = localDate(static_cast<std::time_t>(lastTime));
  if (!today || !last) {
    return kNewDayAfterGap;  // a time the C library cannot convert is no date of today's
  }
  // Only the day of the month decides a consecutive day, as the login bonus has always counted.
  if (today->tm_mday - last->tm_mday == 1) {
    return kConsecutiveDay;
  }
  if (today->tm_mday != last->tm_mday || today->tm_mon != last->tm_mon ||
      today->tm_year != last->tm_year) {
    return kNewDayAfterGap;
  }
  return kSameDay;
}

std::time_t Common::getCurrentTime() const {
  return mClock();
}

void Common::setClockForTesting(Clock clock) {
  // Calling an empty std::function throws, so mClock always holds a callable.
  mClock = clock ? std::move(clock) : realTime;
}

std::string Common::getLayoutPath(std::string_view name) const {
  const bool hasTwin = std::find(kLayoutsWithEnglishTwin.begin(), kLayoutsWithEnglishTwin.end(),
                                 name) != kLayoutsWithEnglishTwin.end();
  return std::string(kLayoutFolder) + std::string(name) +
         (!mLanguageJp && hasTwin ? "_en.json" : ".json");
}

std::string Common::getLanguageImagePath(std::string_view folder, std::string_view file) const {
  // Unlike getLayoutPath, this checks no list of twins: in English, "data/pic/picUIShop/" and
  // "labelUp.png" give "data/pic/picUIShop/en/labelUp.png" whether or not that picture exists.
  return std::string(folder) + std::string(mLanguageJp ? "" : kEnglishImageFolder) +
         std::string(file);
}

}  // namespace pawsprint
