/*
 * Restarting clears the done mark and elapsed time but keeps a stopped mark.
 */
#include "engine/action/action.h"

namespace engine {

void Action::start(Node& target) {
  target_ = &target;
  state_ &= static_cast<std::uint8_t>(~kDone);
}

void TimedAction::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
}

}  // namespace engine
