// The end of a run: what it adds to the player's records, saved at once so that nothing of the
// run is lost whatever happens next, and the ranking boards.
#include <cstdlib>

#include "core/counter.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "core/native_lobi.h"
#include "engine/action/actions.h"
#include "engine/ui/digit_label.h"
#include "game/scene_game.h"
#include "trophy/fish_gain.h"

namespace pawsprint {
namespace {

/// Seconds between the fatal hit and the result screen: the cat's fall plays out.
constexpr double kResultDelaySeconds = 3.0;

/// The integer a digit label shows (0 for none).
int shownNumber(const engine::DigitLabel* label) {
  return label != nullptr ? std::atoi(label->getString().c_str()) : 0;
}

}  // namespace

void SCENEGame::showResult() {
  CustomUserDefault& player = *CustomUserDefault::getInstance();
  const bool secret = Common::getInstance()->mSecretMode;
  const int meters = shownNumber(mDlabMeter);
  const int fish = shownNumber(mDlabFish);
  int& best = (secret ? player.mMaxMeterSecret
                      : player.mMaxMeter)[static_cast<std::size_t>(mGameDifficulty)];
  mMaxMeterBefore = best;
  mCatfoodBefore = player.mCurrentCatfood;

  addToCounter(player.mTotalScore, meters);
  if (meters > best) {
    best = meters;
  }
  const int gained = fishGained(fish, mFishBonusRate);
  addToCounter(player.mCurrentCatfood, gained);
  addToCounter(player.mTotalCatfood, gained);
  addToCounter(player.mTotalPlay, 1);
  addToCounter(player.mTotalJump, mTotals.mJumpTotal);
  addToCounter(player.mTotalSliding, mTotals.mSlidingTotal);
  addToCounter(player.mTotalAttack, mTotals.mAttackTotal);
  addToCounter(player.mTotalDeffense, mTotals.mDeffenseTotal);
  player.saveAll();

  NativeLobi::sendPlayerBoards(player);
  host_activity::call(host_activity::kRunEnded, host_activity::kTextSignature,
                      {run::outcomeLines({.meters = meters,
                                          .fish = fish,
                                          .fishGained = gained,
                                          .jumps = mTotals.mJumpTotal,
                                          .slides = mTotals.mSlidingTotal,
                                          .attacks = mTotals.mAttackTotal,
                                          .shields = mTotals.mDeffenseTotal})});

  runAction(engine::sequence(engine::delay(kResultDelaySeconds),
                             engine::call([this] { showResult2(); })));
}

run::ResultFigures SCENEGame::resultFigures() const {
  const int fish = shownNumber(mDlabFish);
  return {.meters = shownNumber(mDlabMeter),
          .fish = fish,
          .fishGained = fishGained(fish, mFishBonusRate),
          .maxMeterBefore = mMaxMeterBefore,
          .catfoodBefore = mCatfoodBefore};
}

}  // namespace pawsprint
