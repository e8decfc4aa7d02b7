/*
 * Decides whether a trophy's condition holds and what the trophy pays, both looked up in kTrophies
 * by id. The check changes nothing and, for an id in range, does not ask whether that trophy is
 * already earned; the award pass skips those itself. That pass sets flags and adds fish between
 * calls, so the answer for a later id can depend on the ids before it.
 */
#include "trophy/trophy_catalogue.h"

#include <algorithm>
#include <functional>

#include "core/common.h"
#include "core/custom_user_default.h"

namespace pawsprint {
namespace {

// The ids must be owned without a gap: for a count of 3, owning 0, 1 and 5 fails at id 2. A count
// of 0 gives true.
bool allOwned(const CustomUserDefault& data, bool (CustomUserDefault::*owned)(int) const,
              int count) {
  for (int id = 0; id < count; ++id) {
    if (!std::invoke(owned, data, id)) {
      return false;
    }
  }
  return true;
}

// Either best must reach the threshold alone; they are not added, so 600 and 500 miss 1000.
bool bestReaches(const CustomUserDefault& data, int difficulty, int threshold) {
  const auto d = static_cast<std::size_t>(difficulty);
  return data.mMaxMeter[d] >= threshold || data.mMaxMeterSecret[d] >= threshold;
}

}  // namespace

bool isTrophyDue(int id, const CustomUserDefault& data, bool secretMode) {
  if (static_cast<unsigned>(id) >= kTrophies.size()) {
    return false;
  }
  const Trophy& trophy = kTrophies[static_cast<std::size_t>(id)];
  const int threshold = trophy.threshold;
  switch (trophy.condition) {
    case TrophyCondition::TotalPlay:
      return data.mTotalPlay >= threshold;
    case TrophyCondition::TotalScore:
      return data.mTotalScore >= threshold;
    case TrophyCondition::TotalCatfood:
      return data.mTotalCatfood >= threshold;
    case TrophyCondition::TotalJump:
      return data.mTotalJump >= threshold;
    case TrophyCondition::TotalSliding:
      return data.mTotalSliding >= threshold;
    case TrophyCondition::TotalAttack:
      return data.mTotalAttack >= threshold;
    case TrophyCondition::TotalDeffense:
      return data.mTotalDeffense >= threshold;
    case TrophyCondition::BestEasy:
      return bestReaches(data, 0, threshold);
    case TrophyCondition::BestNormal:
      return bestReaches(data, 1, threshold);
    case TrophyCondition::BestHard:
      return bestReaches(data, 2, threshold);
    case TrophyCondition::OwnCats:
      return allOwned(data, &CustomUserDefault::getBuyChara, threshold);
    case TrophyCondition::OwnRides:
      return allOwned(data, &CustomUserDefault::getBuyRide, threshold);
    case TrophyCondition::OwnBgms:
      return allOwned(data, &CustomUserDefault::getBuyBgm, threshold);
    case TrophyCondition::OwnSounds:
      return allOwned(data, &CustomUserDefault::getBuySound, threshold);
    case TrophyCondition::TrophiesEarned:
      // The end is exclusive: first 5 and threshold 8 test flags 5, 6 and 7. Both must lie within
      // the flags, with first not above threshold.
      return std::all_of(data.mTrophyFlag.begin() + trophy.first,
                         data.mTrophyFlag.begin() + threshold, [](bool earned) { return earned; });
    case TrophyCondition::EveryOtherTrophy:
      for (std::size_t other = 0; other < data.mTrophyFlag.size(); ++other) {
        // The trophy's own flag is still false when the award pass asks, so counting it would keep
        // the trophy from ever falling due.
        if (other != static_cast<std::size_t>(id) && !data.mTrophyFlag[other]) {
          return false;
        }
      }
      return true;
    case TrophyCondition::SecretMode:
      return secretMode;
  }
  return false;
}

// The popup's label and the award pass both take the amount from here, so the bonus shown is the
// one added.
int Common::getTropyFishBonus(int id) {
  // Unsigned, so that a negative id falls outside too.
  if (static_cast<unsigned>(id) >= kTrophies.size()) {
    return 0;
  }
  return kTrophies[static_cast<std::size_t>(id)].fishBonus;
}

}  // namespace pawsprint
