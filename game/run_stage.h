// What the run screen and the tutorial have in common: the play layer with its parallax
// backgrounds, the five ground segments and their field objects, the cat's box with its hit
// boxes, its motion and collisions, the opening's enemy cats and the shake of the display. Each
// screen derives from it next to engine::Layer and decides through a few hooks what a jump, an
// action, a fish and a hit mean for it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/screen_table.h"
#include "engine/core/geometry.h"
#include "engine/input/touch.h"
#include "engine/ui/widget.h"
#include "game/particle_files.h"
#include "game/run_state.h"
#include "game/run_tables.h"

namespace engine {
class Armature;
class DigitLabel;
class Layer;
class LayerColor;
class Node;
class Sprite;
}  // namespace engine

namespace pawsprint {

class SoundBgm;

class RunStage {
 public:
  /// Where the shared parts sit in a screen (z-orders and tags that differ between the run and
  /// the tutorial) and the few rules in which the screens differ.
  struct Layout {
    Slot pause;                // the pause panel, in the screen layer
    Slot status;               // the status display, in mLayerGame
    int charaTag;              // the cat's box, in mLayerGame at kZChara
    int segmentFirstTag;       // tags of the five segments in mLayerGame, one after the other
    int openingEnemyFirstTag;  // tags of the opening's three enemy cats, one after the other
    float backgroundWidth;     // a picture further left than this moves right by twice it
    bool jumpPoseOffEdge;      // running off an edge shows the jump pose
    std::span<const run::ObjectKind, run::kKindCount> kinds;
  };

  // Where the shared parts sit alike in both screens.
  static constexpr Slot kLayerGameSlot{1, 1};  // mLayerGame in the screen layer
  static constexpr int kTagLayerGame = kLayerGameSlot.tag;
  // Children of mLayerGame: the background pairs (first tag of each pair), the cat's box and the
  // opening's enemy cats.
  static constexpr int kZSky = 2;
  static constexpr int kZBack = 3;
  static constexpr int kZFront = 4;
  static constexpr int kTagSkyFirst = 2;
  static constexpr int kTagFrontFirst = 4;
  static constexpr int kTagBackFirst = 6;
  static constexpr int kZChara = 13;
  static constexpr int kZOpeningEnemy = 13;

  /// The enemies' animation files: the opening's and the course's.
  static constexpr const char* kEnemyFirstFile = "data/pic/ANIMCharaEnemyFirst.ExportJson";
  static constexpr const char* kEnemyFile = "data/pic/ANIMCharaEnemy.ExportJson";

  explicit RunStage(const Layout& layout) : mStage(layout) {}
  RunStage(const RunStage&) = delete;
  RunStage& operator=(const RunStage&) = delete;
  virtual ~RunStage() = default;

  // ---- Field objects (field_objects.cpp) ----------------------------------------------------
  /// Adds a field object of `kind` (2-9) at `position` in the segment; returns it (nullptr for
  /// another kind).
  engine::Node* addFieldObject(int kind, engine::Node& segment, engine::Vec2 position);
  /// Removes every object of the segment, never its ground.
  void deleteFieldObject(engine::Node& segment);

  /// Moves one background picture at `factor` of the speed; a missing pair does nothing.
  void updateBgLoop(engine::Sprite* sprite, float factor, float dt);

  // ---- Motion and collisions (character_motion.cpp) -----------------------------------------
  /// The cat's step: vertical motion, collisions, hits, running off edges, requests. `dt` in s.
  void updateCharactor(float dt);
  /// Shakes the play area for 0.25 s, dying down; `strong` for a hit.
  virtual void shakeDisplay(bool strong);

  /// The pause panel's resume button: the engine goes on and the panel hides.
  void btnactPauseCancel(engine::Widget* sender, engine::TouchEventType type);

  /// The hit box `box` (a hit-box layer below mLayerGame) as a rectangle in mLayerGame's
  /// coordinates: the positions of the chain summed, the box's own size (scales play no part).
  engine::Rect hitBoxInLayerGame(const engine::Node& box) const;
  /// The cat's body hit box (found when the cat was built); nullptr before, or if it has none.
  const engine::Node* charaBodyBox() const { return mCharaHitBoxes.body; }
  /// The particle files of the screen, read once each.
  ParticleFiles& particleFiles() { return mParticleFiles; }

  /// The run's state, read-only: what tests, the autopilot and the state dump read. The stage's
  /// own steps change it (through the rules of game/cat_motion.h where they apply).
  const run::RunState& state() const { return mState; }
  /// The run's state for a test that sets an exact one before it steps.
  run::RunState& stateForTesting() { return mState; }

  // ---- Members (besides the run's state) ------------------------------------------------------
  SoundBgm* mSoundManager = nullptr;
  int mSoundType = 0;
  bool mFlagTapJump = false;
  engine::Layer* mLayerGame = nullptr;
  std::array<engine::Sprite*, 2> mBgFront{};
  std::array<engine::Sprite*, 2> mBgBack{};
  std::array<engine::Sprite*, 2> mBgSky{};
  engine::Armature* mCharaArmature = nullptr;
  engine::LayerColor* mCharaNode = nullptr;
  std::array<engine::Layer*, run::kSegmentCount> mLayerObjectRoot{};
  engine::Widget* mLayoutPause = nullptr;
  engine::DigitLabel* mDlabMeter = nullptr;
  engine::DigitLabel* mDlabFish = nullptr;
  std::string mCharaArmatureFile;
  /// The closing curtain to the title has started: no pause any more (it would stay on under the
  /// title), and nothing may set the cat running again.
  bool mLeavingForTitle = false;

 protected:
  run::RunState mState;

  // ---- Building (run_stage.cpp) ---------------------------------------------------------------
  /// The 2048 x 1152 play layer at (0, 192), added to `screen`.
  void createLayerGame(engine::Node& screen);
  /// Adds a background pair to mLayerGame (unscaled unless `scale` says otherwise).
  void addBackgroundPair(const run::BackgroundPair& pair, std::array<engine::Sprite*, 2>& member,
                         int z, int firstTag, float scale = 1);
  /// The status display (meters, fish, the pause button calling `onPause`) in mLayerGame.
  void createStatus(const std::string& path, engine::Widget::TouchEventCallback onPause);
  /// The hidden pause panel in `screen`: its resume button is btnactPauseCancel, its way back
  /// to the title `onBackMain`.
  void createPause(engine::Node& screen, engine::Widget::TouchEventCallback onBackMain);
  /// The five ground segments with their surface and face boxes.
  void createSegments();
  /// Builds every object kind once, so that no frame of the run loads a file.
  void warmUp();
  /// The cat's box with its four hit boxes, not yet added anywhere.
  static std::shared_ptr<engine::LayerColor> createCharaBox();
  /// Adds the cat's box with `armature` to mLayerGame and remembers both.
  void addChara(std::shared_ptr<engine::LayerColor> box,
                std::shared_ptr<engine::Armature> armature);

  /// Sends every touch on `screen` to the three touch handlers; a cancelled touch counts as
  /// ended.
  void listenForGestures(engine::Node& screen);
  /// Releases the cat's and the enemies' animation files, as a screen does when it is left.
  void releaseAnimationFiles();

  // ---- Start state and course (run_stage.cpp) -------------------------------------------------
  /// Backgrounds, segments (emptied, in their first places), cat, labels and states to the start.
  void resetStage(engine::Vec2 charaStart);
  /// Shows the distance on the meter label when its whole number changes.
  void showMeter();
  /// The frame's course: the meters and their label, the three background pairs, the five
  /// segments in order, then the cat.
  void stepCourse(float dt);
  /// Scrolls one segment and refills it once it has gone round.
  virtual void updatelayerObjectRoot(engine::Node& segment, float dt) = 0;
  /// Moves a segment left; true when it went off screen and was moved behind the others with
  /// its objects removed (its new x is set, its height is left to the caller).
  bool scrollSegment(engine::Node& segment, float dt);

  // ---- The opening (run_stage.cpp) ------------------------------------------------------------
  /// Three enemy cats race across; `done` runs when the last has gone.
  void runOpeningEnemies(std::function<void()> done);
  /// Removes the enemy cats and lets the cat jump in; `landed` runs on the ground.
  void jumpIn(std::function<void()> landed);
  /// The states of a run under way, the cat running.
  void startRunning();

  // ---- Hooks ----------------------------------------------------------------------------------
  /// The screen's gestures: where fingers went down, how far they moved, and when they lifted.
  virtual void onTouchesBegan(const std::vector<engine::Touch>& touches) = 0;
  virtual void onTouchesMoved(const std::vector<engine::Touch>& touches) = 0;
  virtual void onTouchesEnded(const std::vector<engine::Touch>& touches) = 0;
  /// A hit of the cat; the action state is already the hit's.
  virtual void onCharaHit() = 0;
  /// A jump has started (one from the ground or in the air).
  virtual void onJumpStarted() {}
  /// A slide, attack or shield has started.
  virtual void onActionStarted(run::ActionState /*action*/) {}
  /// A fish was picked up (the count and its label are done).
  virtual void onFishCollected() {}

 private:
  /// The cat's hit boxes, found once when the cat is built.
  struct CharaHitBoxes {
    const engine::Node* body = nullptr;
    const engine::Node* sliding = nullptr;
    const engine::Node* attack = nullptr;
    const engine::Node* shield = nullptr;
    bool complete() const { return body && sliding && attack && shield; }
  };
  /// The cat's boxes where they are now, in mLayerGame's coordinates (the body is the slide box
  /// while sliding).
  struct CharaRects {
    engine::Rect body;
    engine::Rect attack;
    engine::Rect shield;
  };
  /// What the cat met in one step.
  struct Contact {
    bool supported = false;  // something carries it
    bool hit = false;        // something hurt it
  };

  // The phases of updateCharactor, in their order (character_motion.cpp): each applies a rule of
  // game/cat_motion.h to the state, then shows what it did.
  void moveVertically(float dt);
  CharaRects charaRects() const;
  Contact collideWithCourse(const CharaRects& chara);
  void collideWith(engine::Node& object, const CharaRects& chara, Contact& contact);
  void standOn(const engine::Node* main, const engine::Node* damage, const engine::Rect& body,
               Contact& contact);
  void breakBlock(engine::Node& block, engine::Node& box);
  void collectFish(engine::Node& fish, engine::Node& box);
  void takeHit();
  void runOffEdge();
  void advanceAction(float dt);
  void serveJumpRequest(float dt);
  void land(float height);
  void startAction(run::ActionState action);

  CharaHitBoxes mCharaHitBoxes;

  Layout mStage;
  ParticleFiles mParticleFiles;
  int mMeterShown = -1;  // the distance the label shows, so it is set only when it changes
};

}  // namespace pawsprint
