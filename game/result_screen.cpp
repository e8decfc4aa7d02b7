// The result screen: the run's distance, the best, the fish and their bonus counted up one after
// the other over the frozen course. The count-up's numbers and phases come from run::stepResult
// and its kin (result_count.h); this screen draws them and plays the stamps and pauses between.
#include <array>
#include <string>
#include <utility>

#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/core/log.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "game/result_count.h"
#include "game/scene_game.h"
#include "trophy/trophy_award_popup.h"

namespace pawsprint {
namespace {

// Z orders among mLayerGame's children: the award popups at 21 draw over the result board at 17
// and over the trophy list, which opens at 19.
constexpr int kZResult = 17;
constexpr int kZTrophyAward = 21;
// The award popups show over the result board's title band, right of the difficulty tag.
constexpr TrophyGetBandPlace kTrophyGetPlace{{880, 816}, 0.738f};

// The cat and its bubble arrive together: the slide takes 0.8 s, and the bubble waits 0.3 s and
// slides for 0.5 s. The distance starts to count at that moment.
constexpr double kNekoSlideSeconds = 0.8;
constexpr double kBubbleWaitSeconds = 0.3;
constexpr double kBubbleSlideSeconds = 0.5;
// A stamp shrinks from 1.5 to full size in 0.5 s and then rests for the 0.2 s phase pause, so it
// holds the count-up for 0.7 s.
constexpr double kStampSeconds = 0.5;
constexpr float kStampStartScale = 1.5f;
constexpr double kPhasePauseSeconds = 0.2;

/// The result's digit labels and the numbers of the count-up they show.
constexpr std::pair<const char*, int run::ResultLabels::*> kResultLabels[] = {
    {"dlabResultMeter", &run::ResultLabels::meters},
    {"dlabResultFish", &run::ResultLabels::fish},
    {"dlabResultMaxMeter", &run::ResultLabels::best},
    {"dlabCurrentFish", &run::ResultLabels::held},
};

// Indexed by mGameDifficulty, so the order must follow its values from 0 to 2.
constexpr std::array<const char*, 3> kDifficultyTags = {"imgLabelEasy", "imgLabelNormal",
                                                        "imgLabelHard"};

void setNumber(engine::DigitLabel* label, int value) {
  if (label != nullptr) {
    label->setString(std::to_string(value));
  }
}

}  // namespace

// Looked up by tag on each call, with no pointer kept: a retry removes the layout, and a stored
// pointer would then dangle.
engine::Widget* SCENEGame::resultLayout() const {
  return mLayerGame->getChildByTag<engine::Widget>(kTagResult);
}

// Null when no result screen is up, so callers test the result before they use it.
engine::Widget* SCENEGame::resultWidget(const char* name) const {
  engine::Widget* layout = resultLayout();
  return layout != nullptr ? WidgetUtil::getChildByNameRecursion(layout, name) : nullptr;
}

// The cast also gives null for a widget of another type, which setNumber passes over.
engine::DigitLabel* SCENEGame::resultLabel(const char* name) const {
  return dynamic_cast<engine::DigitLabel*>(resultWidget(name));
}

// Builds the result screen and sets the count-up to its start. Nothing counts until the bubble has
// slid in and finishResultCue(Bubble) opens the distance phase.
void SCENEGame::showResult2() {
  Common& common = *Common::getInstance();
  common.addLayoutTrophyGet(TrophyGetBand::in(*mLayerGame, kZTrophyAward, kTrophyGetPlace),
                            kZTrophyAward);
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

  // The whole set of numbers is written here because mResult may still hold the last result. A
  // number equal to the old one would otherwise be skipped, and the new layout would keep the text
  // from its file.
  showResultCount(run::startResult(resultFigures()), true);
  // Both stamps start transparent; showStamp fades them in, or a skip makes them opaque at once.
  for (const char* stamp : {"imgNewRecord", "imgFishBonus"}) {
    if (engine::Widget* image = resultWidget(stamp)) {
      image->setOpacity(0);
    }
  }
  // Only the tag of the run's difficulty stays visible: with mGameDifficulty 1 that is
  // imgLabelNormal.
  for (std::size_t difficulty = 0; difficulty < kDifficultyTags.size(); ++difficulty) {
    if (engine::Widget* tag = resultWidget(kDifficultyTags[difficulty])) {
      tag->setVisible(static_cast<int>(difficulty) == mGameDifficulty);
    }
  }

  // The cat starts one width to the left and half its height down, and slides to its parent's
  // origin.
  if (engine::Widget* neko = resultWidget("imgResultNeko")) {
    const engine::Size size = neko->getContentSize();
    neko->setPosition(-size.width, -size.height / 2);
    neko->runAction(engine::easeSineInOut(engine::moveTo(kNekoSlideSeconds, {0, 0})));
  }
  engine::Widget* bubble = resultWidget("imgResultFukidashi");
  // The count is started by the end of the bubble's slide, so without a bubble that hand-over has
  // to be made here, or the numbers would stay at their start.
  if (bubble == nullptr) {
    engine::log(engine::LogLevel::Warning, "result",
                "the layout has no imgResultFukidashi; counting at once");
    finishResultCue(run::ResultCue::Bubble);
    return;
  }
  const engine::Size size = bubble->getContentSize();
  bubble->setPosition(-size.width / 2, -size.height);
  bubble->runAction(
      engine::sequence(engine::delay(kBubbleWaitSeconds),
                       engine::easeSineOut(engine::moveTo(kBubbleSlideSeconds, {0, 0})),
                       engine::call([this] { finishResultCue(run::ResultCue::Bubble); })));
}

// The new state is stored before its cue starts, so the hand-over at the cue's end builds on the
// count this frame reached.
void SCENEGame::stepResultCount() {
  const run::ResultStep step = run::stepResult(mResult, resultFigures());
  showResultCount(step.count);
  playResultCue(step.cue);
}

// Brings the labels from mResult to `next` and then stores it. `was` refers into mResult, so the
// assignment has to stay last; made earlier, it would leave no difference to find.
void SCENEGame::showResultCount(const run::ResultCount& next, bool whole) {
  // Only what changed is written, as the steps of each phase write only their own labels.
  const run::ResultLabels& was = mResult.mResultShown;
  const run::ResultLabels& now = next.mResultShown;
  for (const auto& [name, value] : kResultLabels) {
    if (whole || was.*value != now.*value) {
      setNumber(resultLabel(name), now.*value);
    }
  }
  // The button is only ever hidden here. The next result brings it back with its newly loaded
  // layout.
  if (was.skipButton && !now.skipButton) {
    if (engine::Widget* skip = resultWidget("btnSkip")) {
      skip->setVisible(false);
    }
  }
  mResult = next;
}

// Starts a cue that ends in finishResultCue. Bubble has nothing to do here because showResult2
// plays it itself.
void SCENEGame::playResultCue(run::ResultCue cue) {
  switch (cue) {
    case run::ResultCue::NewRecordStamp:
      showStamp("imgNewRecord", cue);
      break;
    case run::ResultCue::BonusStamp:
      showStamp("imgFishBonus", cue);
      break;
    case run::ResultCue::Pause:
      // The layout itself carries the timer, so the pause needs no widget of its own.
      if (engine::Widget* layout = resultLayout()) {
        layout->runAction(engine::sequence(engine::delay(kPhasePauseSeconds),
                                           engine::call([this, cue] { finishResultCue(cue); })));
      }
      break;
    case run::ResultCue::None:
    case run::ResultCue::Bubble:
    case run::ResultCue::Finished:
      break;
  }
}

// Reads mResult when the cue ends, not when it began, so a skip pressed during a stamp or pause is
// kept.
void SCENEGame::finishResultCue(run::ResultCue cue) {
  showResultCount(run::finishCue(mResult, cue, resultFigures()));
}

void SCENEGame::showStamp(const char* name, run::ResultCue cue) {
  engine::Widget* stamp = resultWidget(name);
  auto next = engine::call([this, cue] { finishResultCue(cue); });
  // A layout without this stamp still waits the 0.2 s and hands over; otherwise the count-up would
  // stop at this phase.
  if (stamp == nullptr) {
    if (engine::Widget* layout = resultLayout()) {
      layout->runAction(engine::sequence(engine::delay(kPhasePauseSeconds), std::move(next)));
    }
    return;
  }
  // The scale is set anew before the stamp shows, while its opacity is still the 0 that
  // showResult2 gave it.
  stamp->setScale(kStampStartScale);
  stamp->runAction(
      engine::sequence(engine::spawn(engine::easeSineOut(engine::scaleTo(kStampSeconds, 1)),
                                     engine::easeSineOut(engine::fadeIn(kStampSeconds))),
                       engine::delay(kPhasePauseSeconds), std::move(next)));
}

// Acts as the finger goes down, unlike the retry, ranking and trophy buttons, which wait for its
// release. Once skipped, a further press returns before the sound.
void SCENEGame::btnactResultSkip(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Began || mResult.mResultSkipped) {
    return;
  }
  const run::ResultFigures figures = resultFigures();
  // Read at the moment of the press, since the fish held may have grown since the figures'
  // catfoodBefore.
  const int held = CustomUserDefault::getInstance()->mCurrentCatfood;
  showResultCount(run::skipResult(mResult, figures, held));
  // A stamp the count-up has not reached yet appears at once, under the same conditions that would
  // have brought it in its turn.
  if (figures.newRecord()) {
    if (engine::Widget* stamp = resultWidget("imgNewRecord")) {
      stamp->setOpacity(255);
    }
  }
  if (figures.bonus()) {
    if (engine::Widget* stamp = resultWidget("imgFishBonus")) {
      stamp->setOpacity(255);
    }
  }
  mSoundManager->playSoundScoreEnd();
}

}  // namespace pawsprint
