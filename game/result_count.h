// The result's count-up as a value: the distance, then the fish, then the fish with their bonus
// count up one after the other, each phase stepped once a frame; between phases the screen plays
// a stamp or a short pause and hands over to the next phase when it ends. These functions decide
// every number and every phase; the run screen only draws what they return and plays the cues,
// so tests step the count-up on bare values.
#pragma once

#include "game/run_state.h"

namespace pawsprint::run {

/// Frames a count-up takes, about, whatever its target.
inline constexpr int kCountUpFrames = 40;

/// What a result counts up to, fixed once the run is over.
struct ResultFigures {
  int meters = 0;          // the distance the status display shows
  int fish = 0;            // the fish it shows
  int fishGained = 0;      // the fish with the cat's bonus, as paid
  int maxMeterBefore = 0;  // the difficulty's best before this run
  int catfoodBefore = 0;   // the fish held before this run
  /// A distance beyond the best; an equal one is no record.
  bool newRecord() const { return maxMeterBefore < meters; }
  /// The bonus gives other fish than were caught.
  bool bonus() const { return fishGained != fish; }
};

/// What the result screen shows: its four numbers and whether its skip button is up.
struct ResultLabels {
  int meters = 0;          // dlabResultMeter
  int fish = 0;            // dlabResultFish
  int best = 0;            // dlabResultMaxMeter
  int held = 0;            // dlabCurrentFish
  bool skipButton = true;  // btnSkip
  bool operator==(const ResultLabels&) const = default;
};

/// The count-up's state, under the names the rules give it.
struct ResultCount {
  ResultPhase mResultPhase = ResultPhase::Off;
  bool mResultSkipped = false;  // once set, the steps do nothing
  ResultLabels mResultShown;
  bool operator==(const ResultCount&) const = default;
};

/// What the screen plays before the next phase; when it ends, finishCue hands over.
enum class ResultCue {
  None,
  Bubble,          // the speech bubble slides in, then the distance counts
  NewRecordStamp,  // the new-record stamp, then the fish (and the best takes the distance)
  Pause,           // a short pause, then the fish
  BonusStamp,      // the fish-bonus stamp, then the fish with their bonus
  Finished,        // the count-up is over
};

/// A frame's new state and the cue it starts.
struct ResultStep {
  ResultCount count;
  ResultCue cue = ResultCue::None;
  bool operator==(const ResultStep&) const = default;
};

/// The count-up as the screen is built: zeros, the best and the fish held before the run,
/// waiting for the bubble.
ResultCount startResult(const ResultFigures& figures);

/// One frame in the current phase: the distance (8), the fish (9) or the bonus (10); nothing
/// between phases, at the end, or once skipped.
ResultStep stepResult(const ResultCount& count, const ResultFigures& figures);
/// One frame of the distance: up by a fortieth of the target (at least 1) until it is reached.
ResultStep showScore(const ResultCount& count, const ResultFigures& figures);
/// One frame of the fish, with the fish held following them.
ResultStep showFish(const ResultCount& count, const ResultFigures& figures);
/// One frame of the fish with their bonus, from the fish caught on.
ResultStep showFishBonus(const ResultCount& count, const ResultFigures& figures);
/// After the distance: the new-record stamp, or a short pause.
ResultCue showResult3(const ResultFigures& figures);
/// After the fish: the bonus stamp, or the end.
ResultCue showResult4(const ResultFigures& figures);

/// A cue has ended: the phase it hands over to. A skip meanwhile leaves that phase's steps idle.
ResultCount finishCue(ResultCount count, ResultCue cue, const ResultFigures& figures);

/// The skip: every final value at once, and the fish held as they are now (`heldNow`, with this
/// result's trophy bonuses). A second skip changes nothing.
ResultCount skipResult(ResultCount count, const ResultFigures& figures, int heldNow);

}  // namespace pawsprint::run
