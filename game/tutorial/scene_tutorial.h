// The tutorial: a guided run on a fixed course with a fixed cat. It stops at fixed distances to
// show explanation pages and to wait, with the engine paused, for one gesture at a time, and it
// ends with a last page after the cat's first hit. It keeps no statistics and saves nothing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/screen_layer.h"
#include "engine/core/geometry.h"
#include "engine/input/touch.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"
#include "game/run_stage.h"
#include "game/tutorial/tutorial_tables.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace pawsprint {

class SCENETutorial : public ScreenLayer<SCENETutorial, Screen::Tutorial>, public RunStage {
 public:
  /// Where the tutorial puts the parts it shares with the run: below the run's, as it has fewer
  /// children.
  static constexpr Layout kStageLayout = {
      .pause = {16, 19},
      .status = {14, 17},
      .charaTag = 16,
      .segmentFirstTag = 8,
      .openingEnemyFirstTag = 13,  // 13, 14, 15
      .backgroundWidth = tutorial::kBackgroundWidth,
      .jumpPoseOffEdge = false,
      .kinds = tutorial::kObjectKinds,
  };
  // Tags of the screen layer's children (the shared ones from kStageLayout).
  static constexpr int kTagPause = kStageLayout.pause.tag;
  static constexpr int kTagCover = 24;
  // Tags of mLayerGame's children.
  static constexpr int kTagSegmentFirst = kStageLayout.segmentFirstTag;
  static constexpr int kTagOpeningEnemyFirst = kStageLayout.openingEnemyFirstTag;
  static constexpr int kTagChara = kStageLayout.charaTag;
  static constexpr int kTagStatus = kStageLayout.status.tag;
  static constexpr int kTagPopup = 18;

  SCENETutorial();

  /// Keys are gestures while the tutorial runs: not while a page or the pause panel is up.
  bool takesGestures() const override;

  /// Builds the screen (backgrounds, course, cat, status, pages, gesture pictures, pause panel)
  /// and puts it to its start state.
  bool init() override;
  /// The frame step: the script's stops, then the course as in a run. `dt` in seconds.
  void update(float dt) override;

  /// The cat of the tutorial: cat 1 without a ride, with fixed values.
  void initCharactor();
  /// Puts every value, the course and the backgrounds to their start state.
  void resetGame();
  /// Scrolls one segment; a recycled one gets the fixed course's objects of its number.
  void updatelayerObjectRoot(engine::Node& segment, float dt) override;
  /// Shakes the display (only with tap-jump on) and shows the last page 1.25 s later.
  void shakeDisplay(bool strong) override;

  // ---- Pages and lessons (tutorial_script.cpp) ------------------------------------------------
  /// Shows page `page` (1-20); the first page of a group opens the layout.
  void showPopup(int page);
  /// The page layout's OK button: the next page, the run going on, or the title.
  void btnactPopupOk(engine::Widget* sender, engine::TouchEventType type);
  /// Starts the gesture lesson `kind` (0 jump, 1 slide, 2 attack, another value shield): the
  /// engine pauses and the gesture's picture shows until the gesture comes.
  void showTapAndFlick(int kind);

  // ---- Gestures (tutorial_script.cpp) -------------------------------------------------------
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;

  // ---- Curtains, opening, pause (scene_tutorial.cpp) --------------------------------------------
  void animInit();
  void animendInit();
  void animendInit2();
  void btnactPause(engine::Widget* sender, engine::TouchEventType type);
  void btnactPauseBackMain(engine::Widget* sender, engine::TouchEventType type);

  // ---- Members (besides the shared ones of RunStage) ------------------------------------------
  int mPopupStep = 0;
  int mLessonCount = 0;
  bool mWaitJump = false;
  bool mWaitSliding = false;
  bool mWaitAttack = false;
  bool mWaitDeffense = false;
  int mSegmentCount = 0;
  engine::Widget* mLayoutPopup = nullptr;
  std::array<engine::Widget*, tutorial::kPageCount> mImgExp{};
  std::array<engine::Sprite*, tutorial::kLessonKinds> mImgTutorial{};
  std::array<engine::Vec2, tutorial::kTouchIds> mTouchStart{};
  std::array<bool, tutorial::kTouchIds> mTouchDone{};

 protected:
  /// The opening curtain has gone: the opening starts.
  void onCurtainOpened() override;
  /// The closing curtain back to the title: the tutorial is being left.
  void onCurtainClosing() override;
  /// Releases the tutorial's sounds and animation files and opens the title.
  void onCurtainClosed() override;
  /// The hit ends the tutorial.
  void onCharaHit() override;

 private:
  void createPopup();
  void createGesturePictures();
  /// The first script rule that matches now, applied; true if one did.
  bool runScript();
  /// The awaited gesture came: the engine goes on and the lesson counts.
  void completeLesson();
  void requestJump();
  void foldPopup();
};

}  // namespace pawsprint
