// The result screen: the run's distance, the best, the fish and their bonus counted up one after
// the other over the frozen course, each phase stepped once a frame by the run's update.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/core/log.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "game/scene_game.h"

namespace pawsprint {
namespace {

constexpr int kZResult = 17;
constexpr int kZTrophyAward = 21;
/// Each count-up takes about this many frames whatever its target.
constexpr int kCountUpFrames = 40;

constexpr double kNekoSlideSeconds = 0.8;
constexpr double kBubbleWaitSeconds = 0.3;
constexpr double kBubbleSlideSeconds = 0.5;
constexpr double kStampSeconds = 0.5;
constexpr float kStampStartScale = 1.5f;
constexpr double kPhasePauseSeconds = 0.2;

constexpr std::array<const char*, 3> kDifficultyTags = {"imgLabelEasy", "imgLabelNormal",
                                                        "imgLabelHard"};

/// One count-up step from `shown` towards `target`; true when the phase is over.
bool countUp(int& shown, int target) {
  if (shown < target) {
    shown += std::max(1, target / kCountUpFrames);
  }
  if (shown >= target) {
    shown = target;
    return true;
  }
  return false;
}

int labelNumber(const engine::DigitLabel* label) {
  return label != nullptr ? std::atoi(label->getString().c_str()) : 0;
}

void setNumber(engine::DigitLabel* label, int value) {
  if (label != nullptr) {
    label->setString(std::to_string(value));
  }
}

}  // namespace

engine::Widget* SCENEGame::resultLayout() const {
  return mLayerGame->getChildByTag<engine::Widget>(kTagResult);
}

engine::Widget* SCENEGame::resultWidget(const char* name) const {
  engine::Widget* layout = resultLayout();
  return layout != nullptr ? WidgetUtil::getChildByNameRecursion(layout, name) : nullptr;
}

engine::DigitLabel* SCENEGame::resultLabel(const char* name) const {
  return dynamic_cast<engine::DigitLabel*>(resultWidget(name));
}

void SCENEGame::showResult2() {
  Common& common = *Common::getInstance();
  common.addLayoutTrophyGet(*mLayerGame, kZTrophyAward);
  mSoundManager->playSoundResult();

  std::shared_ptr<engine::Widget> layout = engine::loadLayout(
      common.getLayoutPath(common.mSecretMode ? "UIGameOverSecret" : "UIGameOver"));
  static constexpr Button kButtons[] = {
      {"btnRetry", &SCENEGame::btnactRetry},
      {"btnGameOverBackMain", &SCENEGame::btnactPauseBackMain},
      {"btnTwitter", &SCENEGame::btnactTwitter},
      {"btnFacebook", &SCENEGame::btnactFacebook},
      {"btnTrophy", &SCENEGame::btnactTrophy},
      {"btnRanking", &SCENEGame::btnactRanking},
      {"btnSkip", &SCENEGame::btnactResultSkip},
  };
  wireButtons(*layout, kButtons);
  mLayerGame->removeChildByTag(kTagResult, true);  // never two result screens
  mLayerGame->addChild(layout, kZResult, kTagResult);

  setNumber(resultLabel("dlabResultMeter"), 0);
  setNumber(resultLabel("dlabResultFish"), 0);
  setNumber(resultLabel("dlabResultMaxMeter"), mMaxMeterBefore);
  setNumber(resultLabel("dlabCurrentFish"), mCatfoodBefore);
  for (const char* stamp : {"imgNewRecord", "imgFishBonus"}) {
    if (engine::Widget* image = resultWidget(stamp)) {
      image->setOpacity(0);
    }
  }
  for (std::size_t difficulty = 0; difficulty < kDifficultyTags.size(); ++difficulty) {
    if (engine::Widget* tag = resultWidget(kDifficultyTags[difficulty])) {
      tag->setVisible(static_cast<int>(difficulty) == mGameDifficulty);
    }
  }

  if (engine::Widget* neko = resultWidget("imgResultNeko")) {
    const engine::Size size = neko->getContentSize();
    neko->setPosition(-size.width, -size.height / 2);
    neko->runAction(engine::easeSineInOut(engine::moveTo(kNekoSlideSeconds, {0, 0})));
  }
  mResultPhase = run::ResultPhase::Waiting;
  engine::Widget* bubble = resultWidget("imgResultFukidashi");
  if (bubble == nullptr) {
    engine::log(engine::LogLevel::Warning, "result",
                "the layout has no imgResultFukidashi; counting at once");
    mResultPhase = run::ResultPhase::Meters;
    return;
  }
  const engine::Size size = bubble->getContentSize();
  bubble->setPosition(-size.width / 2, -size.height);
  bubble->runAction(
      engine::sequence(engine::delay(kBubbleWaitSeconds),
                       engine::easeSineOut(engine::moveTo(kBubbleSlideSeconds, {0, 0})),
                       engine::call([this] { mResultPhase = run::ResultPhase::Meters; })));
}

void SCENEGame::showScore() {
  if (mResultSkipped) {
    return;
  }
  engine::DigitLabel* label = resultLabel("dlabResultMeter");
  int shown = labelNumber(label);
  const bool done = countUp(shown, resultMeters());
  setNumber(label, shown);
  if (done) {
    mResultPhase = run::ResultPhase::Waiting;
    showResult3();
  }
}

void SCENEGame::showFish() {
  if (mResultSkipped) {
    return;
  }
  engine::DigitLabel* label = resultLabel("dlabResultFish");
  int shown = labelNumber(label);
  if (countUp(shown, resultFish())) {
    mResultPhase = run::ResultPhase::Waiting;
    showResult4();
  }
  setNumber(label, shown);
  setNumber(resultLabel("dlabCurrentFish"), shown + mCatfoodBefore);
}

void SCENEGame::showFishBonus() {
  if (mResultSkipped) {
    return;
  }
  engine::DigitLabel* label = resultLabel("dlabResultFish");
  int shown = labelNumber(label);
  if (countUp(shown, resultFishGained())) {
    mResultPhase = run::ResultPhase::Waiting;
    if (engine::Widget* skip = resultWidget("btnSkip")) {
      skip->setVisible(false);
    }
    endGameResult();
  }
  setNumber(label, shown);
  setNumber(resultLabel("dlabCurrentFish"), shown + mCatfoodBefore);
}

void SCENEGame::showStamp(const char* name, run::ResultPhase nextPhase, bool takeBest) {
  engine::Widget* stamp = resultWidget(name);
  auto next = engine::call([this, nextPhase, takeBest] {
    mResultPhase = nextPhase;  // a skip meanwhile leaves the steps idle
    if (takeBest && mDlabMeter != nullptr) {
      if (engine::DigitLabel* best = resultLabel("dlabResultMaxMeter")) {
        best->setString(mDlabMeter->getString());
      }
    }
  });
  if (stamp == nullptr) {
    if (engine::Widget* layout = resultLayout()) {
      layout->runAction(engine::sequence(engine::delay(kPhasePauseSeconds), std::move(next)));
    }
    return;
  }
  stamp->setScale(kStampStartScale);
  stamp->runAction(
      engine::sequence(engine::spawn(engine::easeSineOut(engine::scaleTo(kStampSeconds, 1)),
                                     engine::easeSineOut(engine::fadeIn(kStampSeconds))),
                       engine::delay(kPhasePauseSeconds), std::move(next)));
}

void SCENEGame::showResult3() {
  if (mResultSkipped) {
    return;
  }
  if (mMaxMeterBefore < resultMeters()) {
    showStamp("imgNewRecord", run::ResultPhase::Fish, true);
    return;
  }
  if (engine::Widget* layout = resultLayout()) {
    layout->runAction(engine::sequence(engine::delay(kPhasePauseSeconds), engine::call([this] {
                                         mResultPhase = run::ResultPhase::Fish;
                                       })));
  }
}

void SCENEGame::showResult4() {
  if (mResultSkipped) {
    return;
  }
  if (resultFishGained() == resultFish()) {
    if (engine::Widget* skip = resultWidget("btnSkip")) {
      skip->setVisible(false);
    }
    endGameResult();
    return;
  }
  showStamp("imgFishBonus", run::ResultPhase::FishBonus, false);
}

void SCENEGame::endGameResult() {
  setNumber(resultLabel("dlabCurrentFish"), CustomUserDefault::getInstance()->mCurrentCatfood);
}

void SCENEGame::btnactResultSkip(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Began || mResultSkipped) {
    return;
  }
  mResultSkipped = true;
  mResultPhase = run::ResultPhase::Waiting;
  const std::string meters = mDlabMeter != nullptr ? mDlabMeter->getString() : "0";
  if (engine::DigitLabel* label = resultLabel("dlabResultMeter")) {
    label->setString(meters);
  }
  if (mMaxMeterBefore < resultMeters()) {
    if (engine::DigitLabel* best = resultLabel("dlabResultMaxMeter")) {
      best->setString(meters);
    }
    if (engine::Widget* stamp = resultWidget("imgNewRecord")) {
      stamp->setOpacity(255);
    }
  }
  const int gained = resultFishGained();
  setNumber(resultLabel("dlabResultFish"), gained);
  if (gained != resultFish()) {
    if (engine::Widget* stamp = resultWidget("imgFishBonus")) {
      stamp->setOpacity(255);
    }
  }
  if (engine::Widget* skip = resultWidget("btnSkip")) {
    skip->setVisible(false);
  }
  mSoundManager->playSoundScoreEnd();
  endGameResult();
}

}  // namespace pawsprint
