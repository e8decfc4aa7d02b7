/*
 * Turns the sums of a player's proven runs into values ready to submit to the boards.
 * provenBoardValues lays the bests and totals out in an array indexed by board id, asking
 * provenTrophies for the trophy count on the way, then walks kBoards to cap them and drop the
 * zeros. Both functions work only from the totals passed in and keep no state between calls.
 */
#include "ranking/service/proven_boards.h"

#include <algorithm>

#include "trophy/trophy_catalogue.h"

namespace ranking {

int provenTrophies(const ProvenTotals& totals) {
  using pawsprint::TrophyCondition;
  // A difficulty trophy accepts either variant: with a normal best of 300 and a secret best of
  // 450, the trophy is judged on 450.
  const auto bestOf = [&totals](int difficulty) {
    const auto index = static_cast<std::size_t>(difficulty);
    return std::max(totals.best[0][index], totals.best[1][index]);
  };
  int earned = 0;
  for (const pawsprint::Trophy& trophy : pawsprint::kTrophies) {
    std::int64_t reached = 0;
    switch (trophy.condition) {
      case TrophyCondition::TotalPlay:
        reached = totals.runs;
        break;
      case TrophyCondition::TotalScore:
        reached = totals.meters;
        break;
      case TrophyCondition::TotalCatfood:
        reached = totals.fishGained;
        break;
      case TrophyCondition::TotalJump:
        reached = totals.jumps;
        break;
      case TrophyCondition::TotalSliding:
        reached = totals.slides;
        break;
      case TrophyCondition::TotalAttack:
        reached = totals.attacks;
        break;
      case TrophyCondition::TotalDeffense:
        reached = totals.shields;
        break;
      case TrophyCondition::BestEasy:
        reached = bestOf(0);
        break;
      case TrophyCondition::BestNormal:
        reached = bestOf(1);
        break;
      case TrophyCondition::BestHard:
        reached = bestOf(2);
        break;
      // A proven run of the secret variant shows it was found.
      case TrophyCondition::SecretMode:
        reached = totals.anySecret ? 1 : 0;
        break;
      // Purchases and the trophies that need them: no run shows them.
      case TrophyCondition::OwnCats:
      case TrophyCondition::OwnRides:
      case TrophyCondition::OwnBgms:
      case TrophyCondition::OwnSounds:
      case TrophyCondition::TrophiesEarned:
      case TrophyCondition::EveryOtherTrophy:
        // Inside the switch this continues the loop over the trophies, so the threshold test below
        // is skipped.
        continue;
    }
    if (reached >= trophy.threshold) {
      ++earned;
    }
  }
  return earned;
}

std::vector<SubmittedValue> provenBoardValues(const ProvenTotals& totals) {
  std::array<std::int64_t, kBoardCount> values{};
  for (std::size_t secret = 0; secret < 2; ++secret) {
    for (std::size_t difficulty = 0; difficulty < 3; ++difficulty) {
      // The six bests fill slots 0 to 5, normal variant first: secret 1 with difficulty 2 lands in
      // slot 1 * 3 + 2 = 5. Board ids must keep this order, since the loop below looks values up
      // by id.
      values[secret * 3 + difficulty] = totals.best[secret][difficulty];
    }
  }
  values[kTotalDistanceBoard] = totals.meters;
  values[kTrophyBoard] = provenTrophies(totals);
  values[kTotalFishBoard] = totals.fishGained;
  std::vector<SubmittedValue> submitted;
  for (const Board& board : kBoards) {
    const std::int64_t value = std::min(values[static_cast<std::size_t>(board.id)], board.maximum);
    // A board with nothing proven is left out instead of being submitted as 0, so the result may
    // be empty.
    if (value > 0) {
      submitted.push_back({board, value});
    }
  }
  return submitted;
}

}  // namespace ranking
