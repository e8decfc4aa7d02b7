#include "core/native_lobi.h"

#include "core/host_activity.h"

namespace pawsprint {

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

}  // namespace pawsprint
