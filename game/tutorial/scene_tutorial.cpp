/*
 * Runs the scripted tutorial on the same stage parts as a real run, but with a fixed cat, ride,
 * sound pack and music. After the opening curtain, animInit(), animendInit() and animendInit2()
 * hand over to one another, and the last starts the music and the frame updates. Each frame runs
 * the script before the course moves, and both stand still while the action state is Hit or
 * PageOpen. Regenerated segments are counted, and the count selects their objects and height from
 * tutorial::kCourse. mLeavingForTitle keeps late callbacks from acting once the way back to the
 * title has begun.
 */
#include "game/tutorial/scene_tutorial.h"

#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout_loader.h"

namespace pawsprint {
namespace {

// The cover is a child of the screen layer, the popup and gesture pictures are children of
// mLayerGame, so 22 does not compare with the other two. Inside mLayerGame the gesture pictures at
// 17 lie above the popup at 15.
constexpr int kZCover = 22;
constexpr int kZPopup = 15;
constexpr int kZGesture = 17;

constexpr int kTutorialCat = 1;  // aqua
constexpr int kNoRide = 0;
constexpr int kSoundPack = 0;
constexpr int kMusicPack = 0;
constexpr engine::Vec2 kArmatureInBox{115, -15};
constexpr engine::Vec2 kCharaStart{-230, 175};

// The hit ends the tutorial: the shake's 0.25 s, a second more, then the last page.
constexpr double kLastPageDelay = 1.25;

}  // namespace

SCENETutorial::SCENETutorial() : RunStage(kStageLayout) {}

bool SCENETutorial::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Tutorial).className));
  engine::Director::instance().purgeCachedData();

  listenForGestures(*this);

  // The player's sound pack, music, cat and ride play no part here.
  mSoundManager = SoundBgm::getInstance();
  mSoundType = kSoundPack;
  mSoundManager->loadSoundGame(mSoundType, true);
  mFlagTapJump = CustomUserDefault::getInstance()->mOptionFlagTapJump;
  // resetGame() does not set this itself, so the page sequence gets its start here.
  mPopupStep = 0;

  addFrameBands(*this, Screen::Tutorial);
  auto cover = engine::Layer::create();
  cover->setContentSize(engine::kDesignSize);
  cover->setPosition(0, 0);
  addChild(std::move(cover), kZCover, kTagCover);

  createLayerGame(*this);
  addBackgroundPair(tutorial::kBack, mBgBack, kZBack, kTagBackFirst);
  addBackgroundPair(tutorial::kFront, mBgFront, kZFront, kTagFrontFirst);
  addBackgroundPair(tutorial::kSky, mBgSky, kZSky, kTagSkyFirst);

  createStatus(
      "data/pic/UIGameStatus.json",
      [this](engine::Widget* sender, engine::TouchEventType type) { btnactPause(sender, type); });
  createPause(*this, [this](engine::Widget* sender, engine::TouchEventType type) {
    btnactPauseBackMain(sender, type);
  });
  createPopup();
  createGesturePictures();

  engine::ArmatureDataStore::instance().addArmatureFile(kEnemyFirstFile);
  createSegments();
  engine::ArmatureDataStore::instance().addArmatureFile(kEnemyFile);
  initCharactor();
  warmUp();
  resetGame();
  return true;
}

// Collects the pages of the popup, which starts hidden with page 1 preselected.
void SCENETutorial::createPopup() {
  auto popup = engine::loadLayout(Common::getInstance()->getLayoutPath("UIPopupTutorial"));
  wireButton(*popup, "btnPopupOk", &SCENETutorial::btnactPopupOk);
  for (int page = 1; page <= tutorial::kPageCount; ++page) {
    // Page numbers have two digits in the layout: page 3 is "imgExp03", page 10 is "imgExp10".
    const std::string name = (page < 10 ? "imgExp0" : "imgExp") + std::to_string(page);
    engine::Widget* picture = WidgetUtil::getChildByNameRecursion(popup.get(), name);
    if (picture != nullptr) {
      picture->setVisible(page == 1);
    }
    // Page 1 goes to index 0. A picture the layout lacks is stored as null, so a reader of mImgExp
    // has to check before using it.
    mImgExp[static_cast<std::size_t>(page - 1)] = picture;
  }
  popup->setVisible(false);
  mLayoutPopup = popup.get();
  mLayerGame->addChild(std::move(popup), kZPopup, kTagPopup);
}

// One index serves both mImgTutorial and kGesturePictures, so the two must keep the same order,
// and the table needs at least as many names as the array has slots. The pictures get no tag and
// are reached through mImgTutorial.
void SCENETutorial::createGesturePictures() {
  const Common& common = *Common::getInstance();
  for (std::size_t i = 0; i < mImgTutorial.size(); ++i) {
    auto picture = engine::Sprite::create(
        common.getLanguageImagePath(tutorial::kGestureFolder, tutorial::kGesturePictures[i]));
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    picture->setVisible(false);
    mImgTutorial[i] = picture.get();
    mLayerGame->addChild(std::move(picture), kZGesture);
  }
}

// The run values are constants here, not drawn from skill powers. This must run before
// resetGame(), which copies mSpeedStart into mSpeed.
void SCENETutorial::initCharactor() {
  mState.mJumpSpeed = tutorial::kJumpSpeed;
  mState.mJumpGravity = tutorial::kJumpGravity;
  mState.mFallGravity = tutorial::kFallGravity;
  mState.mJumpMax = tutorial::kJumpMax;
  mState.mActionTime = tutorial::kActionTime;
  mState.mSpeedStart = tutorial::kSpeedStart;

  const Common& common = *Common::getInstance();
  mCharaArmatureFile = common.getCharaArmatureFile(kTutorialCat, kNoRide);
  // The armature is created by name from loaded data, so its file has to be added first.
  engine::ArmatureDataStore::instance().addArmatureFile(mCharaArmatureFile);
  auto armature = engine::Armature::create(common.getStrRidePath(kNoRide));
  armature->setAnchorPoint({0.5f, 0});
  armature->setPosition(kArmatureInBox);
  armature->play("Jump");
  addChara(createCharaBox(), std::move(armature));
}

void SCENETutorial::resetGame() {
  mTouchStart.fill({0, 0});
  mTouchDone.fill(false);
  mLessonCount = 0;
  // kCourse is matched against this count, so it must restart at 0 for the lessons to come in
  // their order.
  mSegmentCount = 0;
  mWaitJump = false;
  mWaitSliding = false;
  mWaitAttack = false;
  mWaitDeffense = false;
  mState.mSpeed = mState.mSpeedStart;
  resetStage(kCharaStart);
}

void SCENETutorial::update(float dt) {
  if (mState.mActionState == run::ActionState::Hit ||
      mState.mActionState == run::ActionState::PageOpen) {
    return;
  }
  runScript();
  // runScript() may have changed the state just now. Without this second check the course would
  // still move one frame under a page that has opened.
  if (mState.mActionState == run::ActionState::Hit ||
      mState.mActionState == run::ActionState::PageOpen) {
    return;
  }
  stepCourse(dt);
}

// Does nothing more until scrollSegment() reports that the segment is due for new content. The
// segment then takes over the current field height, and a stop may change it for this one and
// those that follow. With mFieldHeight at 100, a segment without a stop stays at 100; a stop with
// height 200 lifts it to 200, and the next one starts from 200.
void SCENETutorial::updatelayerObjectRoot(engine::Node& segment, float dt) {
  if (!scrollSegment(segment, dt)) {
    return;
  }
  ++mSegmentCount;
  segment.setPositionY(static_cast<float>(mState.mFieldHeight));
  // The search does not end at the first match: several stops for one segment all add their
  // objects, and the last height given wins.
  for (const tutorial::CourseStop& stop : tutorial::kCourse) {
    if (stop.segment != mSegmentCount) {
      continue;
    }
    for (const run::Placement& placement : stop.objects) {
      // Kind 0 marks an empty place in the stop's list.
      if (placement.kind != 0) {
        addFieldObject(placement.kind, segment, {placement.x, placement.y});
      }
    }
    if (stop.height) {
      segment.setPositionY(static_cast<float>(*stop.height));
    }
  }
  mState.mFieldHeight = static_cast<int>(segment.getPositionY());
}

void SCENETutorial::onCharaHit() {
  shakeDisplay(true);
}

void SCENETutorial::shakeDisplay(bool strong) {
  if (mFlagTapJump) {
    RunStage::shakeDisplay(strong);
  }
  // The wait runs as an action because update() returns at once during Hit and could not count it
  // down.
  runAction(engine::sequence(engine::delay(kLastPageDelay), engine::call([this] {
                               if (mLeavingForTitle) {
                                 return;  // left through the pause panel meanwhile
                               }
                               // PageOpen halts update() just as Hit does, so the course stays
                               // frozen under the last page.
                               mState.mActionState = run::ActionState::PageOpen;
                               showPopup(tutorial::kLastPage);
                             })));
}

void SCENETutorial::onCurtainOpened() {
  animInit();
}

void SCENETutorial::animInit() {
  runOpeningEnemies([this] { animendInit(); });
}

void SCENETutorial::animendInit() {
  // The cat is in its jump already.
  jumpIn([this] { animendInit2(); });
}

void SCENETutorial::animendInit2() {
  // Returning here leaves both the music and update() unstarted.
  if (mLeavingForTitle) {
    return;  // left during the opening: nothing may run under the closing curtain
  }
  mSoundManager->playBgmGame(kMusicPack);
  startRunning();
  scheduleUpdate();
}

// The null tests matter because init() registers for gestures before the pause panel and popup are
// built; until both exist the answer is false.
bool SCENETutorial::takesGestures() const {
  return mLayoutPause && mLayoutPopup && !mLayoutPause->isVisible() && !mLayoutPopup->isVisible();
}

void SCENETutorial::btnactPause(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended || mLeavingForTitle) {
    return;  // a pause on the way out would stay on under the title
  }
  engine::Director::instance().pause();
  mSoundManager->playSoundKettei();
  mSoundManager->playSoundGameAttack(mSoundType, false);
  mLayoutPause->setVisible(true);
}

void SCENETutorial::btnactPauseBackMain(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended || mLeavingForTitle) {
    return;
  }
  // Hit must be set before the director resumes, or the course could run on during the way out.
  // The resume itself is needed because the engine would otherwise stay paused under the title.
  mState.mActionState = run::ActionState::Hit;
  engine::Director::instance().resume();
  mSoundManager->playSoundKettei();
  pushViewStart();
}

// From here on both pause handlers ignore touches, and the pending opening step and last page give
// up.
void SCENETutorial::onCurtainClosing() {
  mLeavingForTitle = true;
}

void SCENETutorial::onCurtainClosed() {
  mSoundManager->stopBgm();
  // Releases the pack that init() loaded, so mSoundType must not change in between.
  mSoundManager->loadSoundGame(mSoundType, false);
  releaseAnimationFiles();
  if (auto title = makeScreenScene(Screen::Main)) {
    replaceScreen(std::move(title));
  }
}

}  // namespace pawsprint
