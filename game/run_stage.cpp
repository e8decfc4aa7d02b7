/*
 * Builds the stage of a run and moves it frame by frame: the game layer with its looping
 * backgrounds and ground segments, the cat with its hit boxes, the status display and the pause
 * panel. createLayerGame comes first, because the other parts are hung into its layer; the
 * segments and the cat must exist before resetStage places them. The node tree owns what is built,
 * and the members keep plain pointers into it. The opening then goes from runOpeningEnemies
 * through jumpIn to startRunning, each of the first two calling back when its motion ends. From
 * there stepCourse drives a frame, turning mState's speed into metres, scrolling and recycled
 * segments.
 */
#include "game/run_stage.h"

#include <cmath>

#include "app/button_wiring.h"
#include "core/common.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/touch_listener.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"

namespace pawsprint {
namespace {

// The layer's own space is the common ground of the run: segments, cat and status are placed in
// it, and hitBoxInLayerGame measures in it.
constexpr engine::Size kLayerGameSize{2048, 1152};
constexpr float kLayerGameY = 192;
constexpr engine::Vec2 kStatusPosition{0, 952};

// Segments: the leftmost is drawn on top, so one moving to the far right goes beneath.
constexpr std::array<int, run::kSegmentCount> kSegmentZ = {10, 9, 8, 7, 6};
// These must stay the two ends of kSegmentZ, since scrollSegment wraps from one to the other.
constexpr int kTopSegmentZ = 10;
constexpr int kBottomSegmentZ = 6;
constexpr float kFirstSegmentX = -370;
constexpr float kBackgroundStepsPerUnit = 4096;

// The ground of a segment and its two invisible boxes: the surface and the front face.
constexpr float kGroundPictureY = -750;
// Alpha 0 in both colours: the boxes are there to be measured and are not seen.
constexpr engine::Color4 kGroundBoxColour{50, 255, 50, 0};
constexpr engine::Color4 kGroundFaceColour{255, 50, 50, 0};
// In the ground picture's coordinates. With the picture 750 down, the surface's top lies at 925 -
// 750 = 175 in the segment.
constexpr engine::Rect kGroundBox{25, 0, 740, 925};
// The face is a strip one unit wide at the left edge and ends 50 below the surface's top (875
// against 925), so the uppermost 50 units of the edge belong to the surface box alone.
constexpr engine::Rect kGroundFace{25, 0, 1, 875};
constexpr int kZGroundBox = 2;

// The cat's box and the hit boxes it carries; attack and shield reach forward past its edge.
constexpr float kCharaBoxSize = 230;
constexpr engine::Color4 kCharaBoxColour{200, 200, 200, 0};
constexpr int kZHitBox = 14;
// 115 - 45 = 70, so a box 90 wide covers 70 to 160 of the cat's 230. The attack box starts there
// too and ends at 295, 65 past the edge; the shield ends at 270, 40 past it.
constexpr float kHitBoxX = kCharaBoxSize / 2 - 90.0f / 2;  // body and slide boxes centred
struct CharaHitBox {
  const char* name;
  engine::Color4 colour;
  float width;
  float height;
};
// addChara finds the boxes by these names, so a renamed entry has to be renamed there as well.
constexpr std::array<CharaHitBox, 4> kCharaHitBoxes = {{
    {"HanteiCharaBody", {0, 255, 0, 0}, 90, 180},
    {"HanteiCharaAttack", {255, 0, 0, 0}, 225, 230},
    {"HanteiCharaDeffense", {0, 0, 255, 0}, 200, 230},
    {"HanteiCharaSriding", {255, 255, 0, 0}, 90, 90},
}};

// The opening: three enemy cats race off to the right, then the cat jumps in.
constexpr std::array<const char*, 3> kOpeningRuns = {"Run", "Run2", "Run3"};
// The third cat must stay the slowest: its arrival ends the opening, and jumpIn then takes all
// three away.
constexpr std::array<double, 3> kOpeningSeconds = {2.2, 2.4, 3.0};
constexpr float kOpeningStartX = -300;
constexpr float kOpeningY = 165;
constexpr engine::Vec2 kOpeningGoal{2348, 175};
// The random offset is multiplied by the cat's index. The first starts at exactly -300; a draw of
// 50 puts the second at -250, and the same draw puts the third at -200.
constexpr int kOpeningSpread = 100;
constexpr engine::Vec2 kSmokeInCat{-40, -60};
constexpr double kJumpInSeconds = 0.4;
constexpr float kJumpInHeight = 230;

// The anchor is the lower left corner, so a box's position is its origin, as hitBoxInLayerGame
// expects.
std::shared_ptr<engine::LayerColor> makeBox(engine::Color4 colour, const engine::Rect& box) {
  auto layer = engine::LayerColor::create(colour, box.size.width, box.size.height);
  layer->setAnchorPoint({0, 0});
  layer->setPosition(box.origin);
  return layer;
}

// addBackgroundPair fills both places of a pair, so testing the first is enough. A pair that was
// not built is passed over.
void placePair(const std::array<engine::Sprite*, 2>& pair, float width) {
  if (pair[0] != nullptr) {
    pair[0]->setPosition(0, 0);
    pair[1]->setPosition(width, 0);
  }
}

}  // namespace

// The plain pointer is taken before the layer moves into the screen, which owns it from then on.
void RunStage::createLayerGame(engine::Node& screen) {
  auto layerGame = engine::Layer::create();
  layerGame->setContentSize(kLayerGameSize);
  layerGame->setPosition(0, kLayerGameY);
  mLayerGame = layerGame.get();
  screen.addChild(std::move(layerGame), kLayerGameSlot.z, kLayerGameSlot.tag);
}

// The pictures get their places later, from placePair in resetStage. The stage's backgroundWidth
// has to be the width after scaling, or the two would overlap or leave a gap.
void RunStage::addBackgroundPair(const run::BackgroundPair& pair,
                                 std::array<engine::Sprite*, 2>& member, int z, int firstTag,
                                 float scale) {
  const std::array<std::string_view, 2> paths = {pair.first, pair.second};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    auto sprite = engine::Sprite::create(paths[i]);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(scale);
    member[i] = sprite.get();
    mLayerGame->addChild(std::move(sprite), z, firstTag + static_cast<int>(i));
  }
}

// Either label may be missing from the layout; the code that writes the numbers tests for null.
void RunStage::createStatus(const std::string& path, engine::Widget::TouchEventCallback onPause) {
  auto status = engine::loadLayout(path);
  mDlabMeter = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(status.get(), "dlabMeter");
  mDlabFish = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(status.get(), "dlabFish");
  wireWidget(*status, "btnPause", std::move(onPause));
  status->setPosition(kStatusPosition);
  mLayerGame->addChild(std::move(status), mStage.status.z, mStage.status.tag);
}

// The panel goes into the screen and not into the game layer, and stays hidden until a pause shows
// it. Leaving for the title is the caller's handler; carrying on is handled here.
void RunStage::createPause(engine::Node& screen, engine::Widget::TouchEventCallback onBackMain) {
  auto pause = engine::loadLayout(Common::getInstance()->getLayoutPath("UIGamePause"));
  wireWidget(*pause, "btnPauseBackMain", std::move(onBackMain));
  wireWidget(*pause, "btnPauseEnd", [this](engine::Widget* sender, engine::TouchEventType type) {
    btnactPauseCancel(sender, type);
  });
  pause->setPosition(0, 0);
  pause->setVisible(false);
  mLayoutPause = pause.get();
  screen.addChild(std::move(pause), mStage.pause.z, mStage.pause.tag);
}

// Builds the segments without placing them along the course; resetStage does that. The two Hantei
// boxes hang on the ground picture, so they move with their segment.
void RunStage::createSegments() {
  for (std::size_t i = 0; i < mLayerObjectRoot.size(); ++i) {
    auto segment = engine::Layer::create();
    segment->setContentSize({run::kSegmentWidth, kLayerGameSize.height});
    segment->setAnchorPoint({0, 0});

    auto ground = engine::Sprite::create("data/pic/picUIGame/field.png");
    ground->setAnchorPoint({0, 0});
    ground->setPosition(0, kGroundPictureY);
    ground->addChild(makeBox(kGroundBoxColour, kGroundBox), kZGroundBox, "HanteiObj");
    ground->addChild(makeBox(kGroundFaceColour, kGroundFace), kZGroundBox, "HanteiObjDamage");
    segment->addChild(std::move(ground), 1, run::kTagGround);

    mLayerObjectRoot[i] = segment.get();
    mLayerGame->addChild(std::move(segment), kSegmentZ[i],
                         mStage.segmentFirstTag + static_cast<int>(i));
  }
}

// Creates each warm-up kind once and clears the segment again, so whatever their first creation
// loads is loaded by then. It uses the fourth segment and so needs createSegments first.
void RunStage::warmUp() {
  engine::Node& segment = *mLayerObjectRoot[3];
  for (const int kind : run::kWarmUpKinds) {
    addFieldObject(kind, segment, {0, 0});
  }
  deleteFieldObject(segment);
}

// Ownership goes to the caller, who hands the box on to addChara.
std::shared_ptr<engine::LayerColor> RunStage::createCharaBox() {
  auto box = engine::LayerColor::create(kCharaBoxColour, kCharaBoxSize, kCharaBoxSize);
  box->setAnchorPoint({0, 0});
  for (const CharaHitBox& hit : kCharaHitBoxes) {
    auto layer = engine::LayerColor::create(hit.colour, hit.width, hit.height);
    layer->setAnchorPoint({0, 0});
    layer->setPosition(kHitBoxX, 0);
    box->addChild(std::move(layer), kZHitBox, hit.name);
  }
  return box;
}

// Both plain pointers are taken before the moves. The box carries the armature and the hit boxes,
// so moving mCharaNode moves the whole cat.
void RunStage::addChara(std::shared_ptr<engine::LayerColor> box,
                        std::shared_ptr<engine::Armature> armature) {
  mCharaArmature = armature.get();
  box->addChild(std::move(armature), 0);
  mCharaNode = box.get();
  // The order here is body, slide, attack, shield, which differs from kCharaHitBoxes. It has to
  // follow the members of mCharaHitBoxes, since nothing but the position ties a box to its role.
  mCharaHitBoxes = {
      box->getChildByName("HanteiCharaBody"), box->getChildByName("HanteiCharaSriding"),
      box->getChildByName("HanteiCharaAttack"), box->getChildByName("HanteiCharaDeffense")};
  if (!mCharaHitBoxes.complete()) {
    engine::log(engine::LogLevel::Error, "run",
                "the cat's box lacks one of its four Hantei boxes; it will not meet the course "
                "(build it with createCharaBox)");
  }
  mLayerGame->addChild(std::move(box), kZChara, mStage.charaTag);
}

// A cancelled touch ends its gesture just like a lifted finger, so none is left open. The handlers
// hold `this`, so the stage has to outlive the listener.
void RunStage::listenForGestures(engine::Node& screen) {
  auto touches = engine::MultiTouchListener::create();
  touches->onTouchesBegan = [this](const auto& list) { onTouchesBegan(list); };
  touches->onTouchesMoved = [this](const auto& list) { onTouchesMoved(list); };
  touches->onTouchesEnded = [this](const auto& list) { onTouchesEnded(list); };
  touches->onTouchesCancelled = [this](const auto& list) { onTouchesEnded(list); };
  screen.addTouchListener(std::move(touches));
}

// The store is one shared instance, so the files loaded for a run stay in it until they are
// removed by name.
void RunStage::releaseAnimationFiles() {
  engine::ArmatureDataStore& store = engine::ArmatureDataStore::instance();
  if (!mCharaArmatureFile.empty()) {
    store.removeArmatureFile(mCharaArmatureFile);
  }
  store.removeArmatureFile(kEnemyFirstFile);
  store.removeArmatureFile(kEnemyFile);
}

// Puts the stage back to the moment before the opening. The four jump and action states stay at
// NotStarted until startRunning releases them together.
void RunStage::resetStage(engine::Vec2 charaStart) {
  mState.mJumpCount = 0;
  mState.mMeter = 0;
  mState.mFishCount = 0;
  // Reset along with the label's text, because showMeter writes only when the number differs from
  // this one.
  mMeterShown = 0;
  for (engine::DigitLabel* label : {mDlabMeter, mDlabFish}) {
    if (label != nullptr) {
      label->setString("0");
    }
  }
  mState.mJumpState = run::JumpState::NotStarted;
  mState.mJumpRequest = run::JumpRequest::NotStarted;
  mState.mActionState = run::ActionState::NotStarted;
  mState.mActionRequest = run::ActionRequest::NotStarted;

  placePair(mBgBack, mStage.backgroundWidth);
  placePair(mBgFront, mStage.backgroundWidth);
  placePair(mBgSky, mStage.backgroundWidth);

  mCharaNode->setPosition(charaStart);
  // A run leaves the segments in a rotated order, so both place and depth are dealt out again:
  // segment i stands i widths right of -370, with the leftmost on top.
  for (std::size_t i = 0; i < mLayerObjectRoot.size(); ++i) {
    engine::Layer& segment = *mLayerObjectRoot[i];
    deleteFieldObject(segment);
    segment.setPosition(kFirstSegmentX + run::kSegmentWidth * static_cast<float>(i), 0);
    segment.setLocalZOrder(kSegmentZ[i]);
  }
  mState.mFieldHeight = 0;
}

void RunStage::showMeter() {
  const int meters = static_cast<int>(mState.mMeter);  // truncated: 49.9 m shows 49
  if (meters != mMeterShown && mDlabMeter != nullptr) {
    mMeterShown = meters;
    mDlabMeter->setString(std::to_string(meters));
  }
}

// One frame of the course. The cat comes last, so it is updated against segments that have already
// moved this frame.
void RunStage::stepCourse(float dt) {
  // The fraction stays in mMeter and is cut off for the display alone, so short frames add up
  // without loss.
  mState.mMeter += mState.mSpeed * dt * run::kMetersPerUnit;
  showMeter();
  for (engine::Sprite* sky : mBgSky) {
    updateBgLoop(sky, run::kSkyFactor, dt);
  }
  for (engine::Sprite* front : mBgFront) {
    updateBgLoop(front, run::kFrontFactor, dt);
  }
  for (engine::Sprite* back : mBgBack) {
    updateBgLoop(back, run::kBackFactor, dt);
  }
  for (engine::Layer* segment : mLayerObjectRoot) {
    updatelayerObjectRoot(*segment, dt);
  }
  updateCharactor(dt);
}

void RunStage::updateBgLoop(engine::Sprite* sprite, float factor, float dt) {
  if (sprite == nullptr) {
    return;
  }
  // The step is in whole 4096ths of a unit, which a float holds exactly below 4096 units: both
  // pictures of a pair then move by exactly the same amount and stay exactly a picture apart,
  // where rounding each position on its own would let them drift and open a pixel-wide seam.
  const float step =
      std::round(mState.mSpeed * factor * dt * kBackgroundStepsPerUnit) / kBackgroundStepsPerUnit;
  // With a width of 2048 and a step of 10, a picture at -2040 goes to -2050 and wraps to 2046,
  // while its partner goes from 8 to -2: still 2048 apart. Going around by two widths, instead of
  // to a fixed place, keeps that distance.
  float x = sprite->getPositionX() - step;
  if (x < -mStage.backgroundWidth) {
    x += 2 * mStage.backgroundWidth;
  }
  sprite->setPositionX(x);
}

// Moves one segment to the left. True means that it passed the left limit in this frame and now
// waits at the right end, emptied of its objects and ready to be filled again.
bool RunStage::scrollSegment(engine::Node& segment, float dt) {
  const float x = segment.getPositionX() - mState.mSpeed * dt;
  if (x >= run::kRecycleX) {
    segment.setPositionX(x);
    return false;
  }
  // Each depth goes up by one and the top one drops to the bottom: 10, 9, 8, 7, 6 becomes 6, 10,
  // 9, 8, 7. The segment leaving on the left is the one at 10, so it slips beneath the others as
  // it goes to the far right.
  for (engine::Layer* other : mLayerObjectRoot) {
    const int z = other->getLocalZOrder();
    other->setLocalZOrder(z == kTopSegmentZ ? kBottomSegmentZ : z + 1);
  }
  deleteFieldObject(segment);
  // Added to the position it has reached, so the distance it overshot the limit is kept and no gap
  // opens between segments.
  segment.setPositionX(x + run::kSegmentWidth * run::kSegmentCount);
  return true;
}

// Sends the three cats off and calls `done` when the last arrives. Their tags run on from
// openingEnemyFirstTag, which is how jumpIn finds them again.
void RunStage::runOpeningEnemies(std::function<void()> done) {
  for (int i = 0; i < 3; ++i) {
    const auto index = static_cast<std::size_t>(i);
    auto enemy = engine::Armature::create("ANIMCharaEnemyFirst");
    enemy->setAnchorPoint({0, 0});
    enemy->setPosition(static_cast<float>(i * engine::randomBelow(kOpeningSpread)) + kOpeningStartX,
                       kOpeningY);
    auto smoke = mParticleFiles.createStopped("data/pic/Particle/RunSmoke/particle_texture.plist");
    smoke->setAnchorPoint({0, 0});
    smoke->setPosition(kSmokeInCat);
    smoke->start();
    // As a child of the cat, the smoke follows it without an action of its own.
    enemy->addChild(std::move(smoke));
    enemy->play(kOpeningRuns[index]);
    // `done` is moved away, so it can be given to one cat only: the one with the longest run.
    if (i == 2) {
      enemy->runAction(engine::sequence(engine::moveTo(kOpeningSeconds[index], kOpeningGoal),
                                        engine::call(std::move(done))));
    } else {
      enemy->runAction(engine::moveTo(kOpeningSeconds[index], kOpeningGoal));
    }
    mLayerGame->addChild(std::move(enemy), kZOpeningEnemy, mStage.openingEnemyFirstTag + i);
  }
  mSoundManager->loadSoundEnemyRun(true);
  mSoundManager->playSoundEnemyRun();
}

// Clears the opening cats and brings the player's cat in one arc to its running place. The states
// are still NotStarted on landing; `landed` has to lead to startRunning for the run to begin.
void RunStage::jumpIn(std::function<void()> landed) {
  for (int i = 0; i < 3; ++i) {
    mLayerGame->removeChildByTag(mStage.openingEnemyFirstTag + i, true);
  }
  mSoundManager->playSoundGameJump(mSoundType);
  mCharaNode->runAction(engine::sequence(
      engine::jumpTo(kJumpInSeconds, {run::kCharaX, run::kSurfaceAboveSegment}, kJumpInHeight, 1),
      engine::call(std::move(landed))));
}

// Ends the opening: the enemies' running sound is switched off and the four states change
// together, to the same values a revival ends with.
void RunStage::startRunning() {
  mSoundManager->loadSoundEnemyRun(false);
  mSoundManager->playSoundGameChakuchi(mSoundType);
  mCharaArmature->play("Run");
  mState.mJumpRequest = run::JumpRequest::None;
  mState.mJumpState = run::JumpState::OnGround;
  mState.mActionState = run::ActionState::Running;
  mState.mActionRequest = run::ActionRequest::None;
}

// Resuming the director sets the frozen scene going again from where it stood, as nothing in
// mState is touched.
void RunStage::btnactPauseCancel(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended) {
    return;
  }
  engine::Director::instance().resume();
  mSoundManager->playSoundKettei();
  mLayoutPause->setVisible(false);
}

// Adds up the positions from the box to just below mLayerGame. That holds for nodes anchored at
// the lower left and neither scaled nor turned. For a segment at x 400, the surface box gives 25 +
// 0 + 400 = 425 and 0 - 750 + 0 = -750, with its top at 175.
engine::Rect RunStage::hitBoxInLayerGame(const engine::Node& box) const {
  engine::Vec2 origin = box.getPosition();
  for (const engine::Node* node = box.getParent(); node != nullptr && node != mLayerGame;
       node = node->getParent()) {
    origin += node->getPosition();
  }
  const engine::Size size = box.getContentSize();
  return {origin.x, origin.y, size.width, size.height};
}

}  // namespace pawsprint
