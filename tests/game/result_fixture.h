// A run ended the way the collision handling ends it, with exact figures on the status display,
// and lookups into its result screen.
#pragma once

#include <string>
#include <vector>

#include "core/custom_user_default.h"
#include "core/widget_util.h"
#include "engine/ui/digit_label.h"
#include "game/run_tables.h"
#include "tests/game/run_play_fixture.h"

namespace testing_support {

/// How a run ends: its distance, its catch and the cat's multiplier.
struct RunEnd {
  int meters = 0;
  int fish = 0;
  float rate = 1.0f;
};

class ResultTest : public RunPlayTest {
 protected:
  static pawsprint::CustomUserDefault& player() {
    return *pawsprint::CustomUserDefault::getInstance();
  }

  /// Starts a run and ends it the way the collision handling does, with the status display
  /// showing `end`.
  pawsprint::SCENEGame& endRun(const RunEnd& end, const RunSetup& setup = {}) {
    pawsprint::SCENEGame& game = startRun(setup);
    quietCourse();
    game.stateForTesting().mActionState = pawsprint::run::ActionState::Hit;
    game.mDlabMeter->setString(std::to_string(end.meters));
    game.mDlabFish->setString(std::to_string(end.fish));
    game.mFishBonusRate = end.rate;
    game.showResult();
    return game;
  }

  /// Runs frames until the count-up reaches `phase`; false if it does not within 5 s.
  bool untilPhase(pawsprint::run::ResultPhase phase) {
    return runUntil([&] { return game->resultCount().mResultPhase == phase; }, 5) >= 0;
  }

  /// Frames the current phase takes, each frame's value of `label` kept. A phase takes its
  /// first step in the frame that starts it, the frame untilPhase stopped after.
  int framesOfPhase(const char* label, std::vector<int>* shown = nullptr) {
    const pawsprint::run::ResultPhase phase = game->resultCount().mResultPhase;
    int count = 1;
    if (shown != nullptr) {
      shown->push_back(number(label));
    }
    while (game->resultCount().mResultPhase == phase && count < 1000) {
      frames(1);
      ++count;
      if (shown != nullptr) {
        shown->push_back(number(label));
      }
    }
    return count;
  }

  engine::Widget* result() const {
    return game->mLayerGame->getChildByTag<engine::Widget>(pawsprint::SCENEGame::kTagResult);
  }
  engine::Widget* widget(const char* name) const {
    return result() != nullptr ? pawsprint::WidgetUtil::getChildByNameRecursion(result(), name)
                               : nullptr;
  }
  int number(const char* name) const {
    const auto* label = dynamic_cast<const engine::DigitLabel*>(widget(name));
    return label != nullptr ? std::stoi(label->getString()) : -1;
  }
};

}  // namespace testing_support
