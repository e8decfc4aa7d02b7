#include "core/native_lobi.h"

#include <array>

#include "core/custom_user_default.h"
#include "core/host_activity.h"

namespace pawsprint {
namespace {

using BoardValue = int (*)(const CustomUserDefault&);

// The player's value on each board, in board order.
constexpr std::array<BoardValue, NativeLobi::kBoardCount> kBoardValues{
    [](const CustomUserDefault& p) { return p.mMaxMeter[0]; },        // 0 best Easy
    [](const CustomUserDefault& p) { return p.mMaxMeter[1]; },        // 1 best Normal
    [](const CustomUserDefault& p) { return p.mMaxMeter[2]; },        // 2 best Hard
    [](const CustomUserDefault& p) { return p.mMaxMeterSecret[0]; },  // 3 best Easy secret
    [](const CustomUserDefault& p) { return p.mMaxMeterSecret[1]; },  // 4 best Normal secret
    [](const CustomUserDefault& p) { return p.mMaxMeterSecret[2]; },  // 5 best Hard secret
    [](const CustomUserDefault& p) { return p.mTotalScore; },         // 6 total distance
    [](const CustomUserDefault& p) { return p.getTrophyPoint(); },    // 7 trophies earned
    [](const CustomUserDefault& p) { return p.mTotalCatfood; },       // 8 fish ever collected
};

}  // namespace

void NativeLobi::initLobi() {
  host_activity::call(host_activity::kInitLobi, host_activity::kNoArgumentSignature, {});
}

void NativeLobi::showRankingLobi() {
  host_activity::call(host_activity::kShowRankingLobi, host_activity::kNoArgumentSignature, {});
}

void NativeLobi::sendRankingLobi(int board, int value) {
  host_activity::call(host_activity::kSendRankingLobi, host_activity::kTwoIntegerSignature,
                      {board, value});
}

void NativeLobi::sendPlayerBoards(const CustomUserDefault& player) {
  for (std::size_t board = 0; board < kBoardValues.size(); ++board) {
    if (const int value = kBoardValues[board](player); value != 0) {
      sendRankingLobi(static_cast<int>(board), value);
    }
  }
}

}  // namespace pawsprint
