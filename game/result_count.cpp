// The result's count-up: each phase steps its number towards its target once a frame, and its
// end decides what the screen plays before the next phase.
#include "game/result_count.h"

#include <algorithm>

namespace pawsprint::run {
namespace {

/// One count-up step from `shown` towards `target`; true when the phase is over.
bool countUp(int& shown, int target) {
  if (shown < target) {
    // Whole-number division: a target of 100 steps by 2 and takes 50 frames, while one of 30 would
    // step by 0 and never end without the minimum of 1.
    shown += std::max(1, target / kCountUpFrames);
  }
  // Trims the last step: towards 85 by twos, 86 becomes 85. A target of 0 is over in its first
  // frame, and a number already above its target, as when the bonus phase aims below the fish
  // caught, drops to it at once.
  if (shown >= target) {
    shown = target;
    return true;
  }
  return false;
}

/// One frame of the fish or of the bonus: the fish held follow the fish shown.
ResultStep countFish(ResultCount count, const ResultFigures& figures, int target, ResultCue atEnd) {
  ResultLabels& shown = count.mResultShown;
  const bool done = countUp(shown.fish, target);
  // With 500 held before the run and 30 shown, this gives 530.
  shown.held = shown.fish + figures.catfoodBefore;
  if (!done) {
    return {count, ResultCue::None};
  }
  // Waiting keeps stepResult idle until finishCue names the next phase; otherwise the cue would be
  // started again every frame.
  count.mResultPhase = ResultPhase::Waiting;
  if (atEnd == ResultCue::Finished) {
    shown.skipButton = false;
  }
  return {count, atEnd};
}

}  // namespace

// The first phase begins only when finishCue gets the Bubble cue.
ResultCount startResult(const ResultFigures& figures) {
  return {.mResultPhase = ResultPhase::Waiting,
          .mResultShown = {.best = figures.maxMeterBefore, .held = figures.catfoodBefore}};
}

ResultStep stepResult(const ResultCount& count, const ResultFigures& figures) {
  switch (count.mResultPhase) {
    case ResultPhase::Meters:
      return showScore(count, figures);
    case ResultPhase::Fish:
      return showFish(count, figures);
    case ResultPhase::FishBonus:
      return showFishBonus(count, figures);
    case ResultPhase::Off:
    case ResultPhase::Waiting:
      break;
  }
  return {count, ResultCue::None};
}

ResultStep showScore(const ResultCount& count, const ResultFigures& figures) {
  if (count.mResultSkipped) {
    return {count, ResultCue::None};
  }
  ResultCount next = count;
  if (!countUp(next.mResultShown.meters, figures.meters)) {
    return {next, ResultCue::None};
  }
  next.mResultPhase = ResultPhase::Waiting;
  return {next, showResult3(figures)};
}

ResultStep showFish(const ResultCount& count, const ResultFigures& figures) {
  if (count.mResultSkipped) {
    return {count, ResultCue::None};
  }
  // The closing cue is worked out every frame, but countFish hands it on only in the frame that
  // reaches the target.
  return countFish(count, figures, figures.fish, showResult4(figures));
}

ResultStep showFishBonus(const ResultCount& count, const ResultFigures& figures) {
  if (count.mResultSkipped) {
    return {count, ResultCue::None};
  }
  return countFish(count, figures, figures.fishGained, ResultCue::Finished);
}

ResultCue showResult3(const ResultFigures& figures) {
  return figures.newRecord() ? ResultCue::NewRecordStamp : ResultCue::Pause;
}

// Without a bonus the FishBonus phase never runs, so the end of the fish is the end of the
// count-up.
ResultCue showResult4(const ResultFigures& figures) {
  return figures.bonus() ? ResultCue::BonusStamp : ResultCue::Finished;
}

ResultCount finishCue(ResultCount count, ResultCue cue, const ResultFigures& figures) {
  switch (cue) {
    case ResultCue::Bubble:
      count.mResultPhase = ResultPhase::Meters;
      break;
    case ResultCue::NewRecordStamp:
      // The old best stays on show until the stamp has ended.
      count.mResultShown.best = figures.meters;
      count.mResultPhase = ResultPhase::Fish;
      break;
    case ResultCue::Pause:
      count.mResultPhase = ResultPhase::Fish;
      break;
    case ResultCue::BonusStamp:
      count.mResultPhase = ResultPhase::FishBonus;
      break;
    // Finished has no successor, so the phase stays at Waiting.
    case ResultCue::None:
    case ResultCue::Finished:
      break;
  }
  return count;
}

ResultCount skipResult(ResultCount count, const ResultFigures& figures, int heldNow) {
  if (count.mResultSkipped) {
    return count;
  }
  count.mResultSkipped = true;
  count.mResultPhase = ResultPhase::Waiting;
  ResultLabels& shown = count.mResultShown;
  shown.meters = figures.meters;
  if (figures.newRecord()) {
    shown.best = figures.meters;
  }
  // The fish label ends on the figure with the bonus, just as the FishBonus phase would leave it.
  shown.fish = figures.fishGained;
  shown.held = heldNow;
  shown.skipButton = false;
  return count;
}

}  // namespace pawsprint::run
