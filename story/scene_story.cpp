/*
 * Builds the chapter menu and leads out of it, either back to the title or into a chapter's comic.
 * Both ways act when a touch ends, play a sound and disable the buttons before a curtain moves.
 * The back button uses pushViewStart and goes on in onCurtainClosed. A chapter button slides in a
 * curtain sprite of its own, whose last action calls btnactStoryStart2 to change the screen.
 */
#include "story/scene_story.h"

#include <string>

#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "story/scene_story2.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;

constexpr const char* kChapterCurtainPicture = "data/pic/picCommon/pushViewAnimeStart.png";
// The curtain slides 2500 units to the left, from x 3298 to x 798, at an unchanged height.
constexpr engine::Vec2 kChapterCurtainStart{3298, 768};
constexpr engine::Vec2 kChapterCurtainEnd{798, 768};

constexpr std::array<const char*, 4> kChapterButtons = {"btnStory01", "btnStory02", "btnStory03",
                                                        "btnStory04"};

}  // namespace

bool SCENEStory::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Story).className));
  engine::Director::instance().purgeCachedData();

  addFrameBands(*this, Screen::Story);

  auto layout = engine::loadLayout(Common::getInstance()->getLayoutPath("UIStoryMain"));
  layout->setPosition(0, kFrameBandHeight);
  // Taken before the layout is moved into addChild: the local pointer is given up there, but the
  // widget itself is still needed for the lookups below.
  engine::Widget& root = *layout;
  addChild(std::move(layout), kZLayout, kTagLayout);

  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  for (std::size_t i = 0; i < mChapterUnlocked.size(); ++i) {
    // The chapters' trophy flags lie side by side, so the third button (i = 2) is unlocked by the
    // flag at kFirstChapterTrophy + 2.
    mChapterUnlocked[i] = player.mTrophyFlag[kFirstChapterTrophy + i];
  }

  mBtnBack = wireButton(root, "btnBack", &SCENEStory::btnactBack);
  // The tag carries the button's index to btnactStoryStart2. A button may be null, so each use of
  // mBtnStory checks it first.
  for (std::size_t i = 0; i < mBtnStory.size(); ++i) {
    mBtnStory[i] = wireButton(root, kChapterButtons[i], &SCENEStory::btnactStoryStart,
                              kTagFirstChapter + static_cast<int>(i));
    if (mBtnStory[i]) {
      mBtnStory[i]->setEnabled(mChapterUnlocked[i]);
    }
  }

  if (auto* meter = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(&root, "dlabMeter")) {
    meter->setString(std::to_string(player.mTotalScore));
  }
  return true;
}

void SCENEStory::btnactBack(engine::Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  disableButtons();
  pushViewStart();
}

void SCENEStory::onCurtainClosed() {
  Common::getInstance()->mTitleOpening = false;
  if (auto title = makeScreenScene(Screen::Main)) {
    replaceScreen(std::move(title));
    return;
  }
  // Without a title to go to, the menu opens again rather than stay covered.
  engine::log(engine::LogLevel::Warning, "story", "no title screen to return to");
  pushViewEnd();
  // Undoes disableButtons, but from mChapterUnlocked: enabling every button would open locked
  // chapters.
  for (std::size_t i = 0; i < mBtnStory.size(); ++i) {
    if (mBtnStory[i]) {
      mBtnStory[i]->setEnabled(mChapterUnlocked[i]);
    }
  }
  if (mBtnBack) {
    mBtnBack->setEnabled(true);
  }
}

void SCENEStory::btnactStoryStart(engine::Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // Kept in a member because the screen changes only after the curtain's move, in a callback that
  // has no sender.
  mChosenChapterTag = sender->getTag();
  disableButtons();

  // The chapter's curtain does not wait once it covers the screen.
  const Slot slot = elementsOf(Screen::Story).closingCurtain;
  auto curtain = engine::Sprite::create(kChapterCurtainPicture);
  curtain->setPosition(kChapterCurtainStart);
  curtain->runAction(engine::sequence(engine::moveTo(kCurtainMoveSeconds, kChapterCurtainEnd),
                                      engine::call([this] { btnactStoryStart2(); })));
  addChild(std::move(curtain), slot.z, slot.tag);
}

void SCENEStory::btnactStoryStart2() {
  // Turns the tag into a chapter number counted from 1: kTagFirstChapter gives 1 and
  // kTagFirstChapter + 3 gives 4.
  Common::getInstance()->mStoryChapter = mChosenChapterTag - (kTagFirstChapter - 1);
  auto comic = makeScreenScene(Screen::Story2);
  // When the registry makes no comic screen, the scene is created directly, so a chapter has a
  // second way to open.
  replaceScreen(comic ? std::move(comic) : SCENEStory2::createScene());
  removeClosingCurtain(*this, Screen::Story);
}

// Stops further presses once a way out is chosen; onCurtainClosed enables the buttons again if the
// title cannot be made.
void SCENEStory::disableButtons() {
  // The back button too: a second way out while the curtain closes would open two screens.
  if (mBtnBack) {
    mBtnBack->setEnabled(false);
  }
  for (engine::Widget* button : mBtnStory) {
    if (button) {
      button->setEnabled(false);
    }
  }
}

}  // namespace pawsprint
