// The run screen: backgrounds in parallax, five ground segments that scroll and regenerate
// themselves with obstacles and fish, the cat on its ride, the status display and the pause
// panel; what it shares with the tutorial comes from RunStage. Its state is four values it owns,
// under the names the rules give their fields: the cat's (run::RunState, state()), the course
// generator's (run::CourseState, course()), the run's lives and totals (run::RunTotals, totals())
// and the result's count-up (run::ResultCount, resultCount()); others read them through those
// const accessors. The construction, the character, the course generator and the result each
// live in their own file.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_layer.h"
#include "app/screen_registry.h"
#include "core/common.h"
#include "engine/core/geometry.h"
#include "engine/core/random.h"
#include "engine/input/touch.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"
#include "game/result_count.h"
#include "game/run_stage.h"
#include "game/run_start.h"

namespace engine {
class Armature;
class DigitLabel;
class LayerColor;
class ParticleSystem;
class Sprite;
class Widget;
}  // namespace engine

namespace pawsprint {

class SoundBgm;

class SCENEGame : public ScreenLayer<SCENEGame, Screen::Game>,
                  public RunStage,
                  public BackgroundPausable {
 public:
  /// The course generator's state, the run's lives and totals and the result's count-up (its
  /// phase is Off while no result is up), read-only, beside the cat's state().
  const run::CourseState& course() const { return mCourse; }
  const run::RunTotals& totals() const { return mTotals; }
  const run::ResultCount& resultCount() const { return mResult; }
  /// The same for a test that sets exact values before it steps.
  run::CourseState& courseForTesting() { return mCourse; }
  run::RunTotals& totalsForTesting() { return mTotals; }
  run::ResultCount& resultCountForTesting() { return mResult; }

  SCENEGame();

  /// Where the run puts the parts it shares with the tutorial.
  static constexpr Layout kStageLayout = {
      .pause = {18, 25},
      .status = {15, 22},
      .charaTag = 21,
      .segmentFirstTag = 13,
      .openingEnemyFirstTag = 18,  // 18, 19, 20
      .backgroundWidth = run::kBackgroundWidth,
      .jumpPoseOffEdge = true,
      .kinds = run::kObjectKinds,
  };
  // Tags of the screen layer's and mLayerGame's children (the shared ones from kStageLayout).
  static constexpr int kTagPause = kStageLayout.pause.tag;
  static constexpr int kTagWeather = 8;
  static constexpr int kTagLifeLight1 = 9;
  static constexpr int kTagLifeLight2 = 10;
  static constexpr int kTagCharaParticle = 11;
  static constexpr int kTagSegmentFirst = kStageLayout.segmentFirstTag;
  static constexpr int kTagOpeningEnemyFirst = kStageLayout.openingEnemyFirstTag;
  static constexpr int kTagChara = kStageLayout.charaTag;
  static constexpr int kTagStatus = kStageLayout.status.tag;
  static constexpr int kTagSpeedUp = 23;
  static constexpr int kTagResult = 24;

  /// Builds the whole screen (backgrounds, weather, course, character, status, pause panel) and
  /// puts the run to its start state.
  bool init() override;

  /// Keys are the run's gestures while it is played: not while the pause panel or the result
  /// is up.
  bool takesGestures() const override;

  /// The frame step of a running run: meters, backgrounds, course, speed check. `dt` in seconds.
  void update(float dt) override;

  // ---- Character (character.cpp) ------------------------------------------------------------
  /// Builds the character box, its hit boxes, effects and the cat-on-ride armature.
  void initCharactor();
  /// Sets the run parameters from the four skill powers (extra jumps, action time, fish, lives).
  void setCharactorSkillPower(const Common::SkillPowers& powers);

  // ---- Course (course.cpp; what to place comes from run::nextSegment) ------------------------
  /// Scrolls one segment and regenerates it once it has left the screen on the left.
  void updatelayerObjectRoot(engine::Node& segment, float dt) override;
  /// The speed check: every 50 m (at the start speed) the rates move, every fifth the speed.
  void updateLevel();

  // ---- Gestures (gestures.cpp) ----------------------------------------------------------------
  /// Records where each finger (ids 0-9) went down and opens it for a flick.
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  /// Turns the first threshold a finger passes into its jump or action request.
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  /// A finger lifted (or cancelled) without a flick: a tap-jump when the option is on.
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;

  // ---- Flow (flow.cpp) ----------------------------------------------------------------------
  /// Puts every run value, the course and the backgrounds to their start state.
  void resetGame();
  /// The opening: three enemy cats race across, then the cat jumps in and the run starts.
  void animInit();
  void animendInit();
  void animendInit2();
  /// The revival after a fatal hit while a life remains: 3.2 s behind a white-out.
  void rebirthChara();
  /// Pauses everything and shows the pause panel, unless the result is up or the run is leaving
  /// for the title (the engine would stay paused under the title).
  void showPause() override;
  /// The status display's pause button.
  void btnactPause(engine::Widget* sender, engine::TouchEventType type);
  /// The pause panel's (and the result's) way back to the title.
  void btnactPauseBackMain(engine::Widget* sender, engine::TouchEventType type);

  // ---- Result (result.cpp) --------------------------------------------------------------------
  /// The end of a run: adds it to the player's records, pays the fish, saves, sends the
  /// ranking boards and builds the result screen 3 s later.
  void showResult();
  /// The award check and the result screen over the frozen course; the count-up follows.
  void showResult2();
  /// One frame of the count-up in its phase (run::stepResult), drawn, and the cue it starts.
  void stepResultCount();
  /// The result's skip button, on touch began: every final value at once.
  void btnactResultSkip(engine::Widget* sender, engine::TouchEventType type);
  /// The result's retry button: a fresh run in this screen, behind a curtain.
  void btnactRetry(engine::Widget* sender, engine::TouchEventType type);
  /// The result's ranking button: the host's ranking screen.
  void btnactRanking(engine::Widget* sender, engine::TouchEventType type);
  /// The result's trophy button: the trophy list over the result.
  void btnactTrophy(engine::Widget* sender, engine::TouchEventType type);
  /// The trophy list's back button.
  void btnactTrophyBack(engine::Widget* sender, engine::TouchEventType type);

  // ---- Sharing a result (share.cpp) -------------------------------------------------------------
  /// The result's Twitter button: asks in a yes/no popup whether to tweet the result.
  void btnactTwitter(engine::Widget* sender, engine::TouchEventType type);
  /// The result's Facebook button: asks in a yes/no popup whether to post the result.
  void btnactFacebook(engine::Widget* sender, engine::TouchEventType type);
  /// The Twitter popup's yes: the message goes to the host's tweet dialog, the popup folds.
  void btnactTwitterYes(engine::Widget* sender, engine::TouchEventType type);
  /// The Facebook popup's yes: the message goes to the host's Facebook dialog, the popup folds.
  void btnactFacebookYes(engine::Widget* sender, engine::TouchEventType type);
  /// The Twitter popup's no: it folds without posting.
  void btnactTwitterNo(engine::Widget* sender, engine::TouchEventType type);
  /// The Facebook popup's no: it folds without posting.
  void btnactFacebookNo(engine::Widget* sender, engine::TouchEventType type);

  // ---- Members (besides the shared ones of RunStage) ------------------------------------------
  int mGameDifficulty = 0;
  bool mFlagTenkouEffect = false;
  bool mFlagCharaEffect = false;
  std::array<int, 4> mFlickLength{};  // Up, Right, Down, Left
  int mBgQuality = 0;
  engine::ParticleSystem* mParticleSliding = nullptr;
  engine::ParticleSystem* mParticleFishGet = nullptr;
  engine::Sprite* mSpeedUpSign = nullptr;
  int mMaxMeterBefore = 0;
  int mCatfoodBefore = 0;
  std::array<engine::Vec2, run::kTouchIds> mTouchStart{};
  std::array<bool, run::kTouchIds> mTouchDone{};
  float mFishBonusRate = 1;
  /// The course's own random sequence, seeded at each run's start: the course follows from the
  /// seed alone, whatever the effects on screen draw, so that the run's proof can replay it.
  engine::RandomSequence mCourseRandom;
  std::uint64_t mRunSeed = 0;

  /// What decides the run under way apart from the touches (its proof's start).
  run::RunStart runStart() const;

 protected:
  /// The opening curtain has gone: the opening starts.
  void onCurtainOpened() override;
  /// The closing curtain back to the title: the run is being left.
  void onCurtainClosing() override;
  /// Releases the run's sounds and animation files and opens the title.
  void onCurtainClosed() override;
  /// A life is lost: the revival, or the result when none is left.
  void onCharaHit() override;
  /// Jumps and actions count towards the player's totals; a slide on the ground raises dust.
  void onJumpStarted() override;
  void onActionStarted(run::ActionState action) override;
  /// The fish sparkle, with the character effects on.
  void onFishCollected() override;

 private:
  run::CourseState mCourse;
  run::RunTotals mTotals;
  run::ResultCount mResult;

  void createBackgrounds();
  void createWeather();
  void createStatusAndPause();

  void showSpeedUpSign();
  void resetCourseBehindWhiteOut();
  void endRevival();
  // The result screen's parts (result_screen.cpp, result_buttons.cpp).
  engine::Widget* resultLayout() const;
  engine::DigitLabel* resultLabel(const char* name) const;
  engine::Widget* resultWidget(const char* name) const;
  /// What the count-up counts to: the status display's figures, the best and fish before.
  run::ResultFigures resultFigures() const;
  /// Draws what changed between the count-up as it is and `next` (all of it when `whole`),
  /// which it becomes.
  void showResultCount(const run::ResultCount& next, bool whole = false);
  /// Starts the stamp or pause of `cue`; its end calls finishResultCue.
  void playResultCue(run::ResultCue cue);
  void finishResultCue(run::ResultCue cue);
  void showStamp(const char* name, run::ResultCue cue);
  void retryBehindCurtain();
  void openSharePopup(bool twitter);
  void postShare(bool twitter);
};

}  // namespace pawsprint
