/*
 * Shows one chapter as comic pages that slide upwards, driven by the turn list of the chapter
 * tables. init puts page 1 on show and page 2 below it; after that a tap goes through turnPage,
 * which moves both pages and leaves a callback to drop the old page, add the one after next and
 * enable the button again. The page counter ties this together: turn k leaves page k and normally
 * brings in page k + 1.
 */
#include "story/scene_story2.h"

#include <string>

#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "core/common.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/ui/layout_loader.h"
#include "story/panel_scene.h"
#include "story/scene_story.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;

constexpr const char* kPageButtonLayout = "data/pic/UIStoryBtn.json";
constexpr const char* kTapHintPicture = "data/pic/picUIStory/tapNext.png";
/// The panel of chapter 1's first page that shows only when the page returns at the end.
constexpr const char* kReturnPanel = "koma01_chara";
/// Height of a page: the content band between the frame bands.
constexpr float kPageHeight = 1152;

std::shared_ptr<engine::Node> makePage(const story::PageEntry& entry) {
  const std::string file = story::pageFile(entry);
  if (entry.kind == story::PageKind::Layout) {
    return engine::loadLayout(file);
  }
  auto picture = engine::Sprite::create(file);
  picture->setAnchorPoint({0, 0});
  return picture;
}

// CubicOut is eased; other curves give an even move, as in chapter 4's slow second turn. Both
// pages of a turn get the same length and curve, so they stay edge to edge.
std::unique_ptr<engine::TimedAction> pageMove(const story::Turn& turn, float y) {
  auto move = engine::moveTo(turn.moveSeconds, {0, y});
  return turn.curve == story::Curve::CubicOut ? engine::easeCubicOut(std::move(move))
                                              : std::move(move);
}

void showReturnPanel(engine::Node& firstPage, bool shown) {
  if (engine::Widget* panel = WidgetUtil::getChildByNameRecursion(&firstPage, kReturnPanel)) {
    panel->setVisible(shown);
  }
}

}  // namespace

bool SCENEStory2::init() {
  if (!Layer::init()) {
    return false;
  }
  setName(std::string(elementsOf(Screen::Story2).className));
  engine::Director::instance().purgeCachedData();
  mChapter = Common::getInstance()->mStoryChapter;
  // The chapter indexes the handler array below, so it must be 1-4 by then. The value in Common is
  // left as it is.
  if (mChapter < 1 || mChapter > story::kChapterCount) {
    engine::log(engine::LogLevel::Warning, "story",
                "chapter " + std::to_string(mChapter) + " does not exist; showing chapter 1");
    mChapter = 1;
  }
  mPageCounter = 0;

  addFrameBands(*this, Screen::Story2);
  // The heights lie one page height apart, so the top of the waiting page touches the bottom of
  // the shown one and no gap opens as both rise by 1152. They and the tags must be set before
  // addStoryPage, which uses them.
  mYBelow = kFrameBandHeight - kPageHeight;
  mYShown = kFrameBandHeight;
  mYAbove = kFrameBandHeight + kPageHeight;
  // Page p gets p + 2, at most 10 for page 8, which keeps the pages under the tap hint (11) and
  // the page button (12).
  for (int i = 0; i < story::kMaxPages; ++i) {
    mPageTags[static_cast<std::size_t>(i)] = i + 3;
  }

  addStoryPage(mChapter, 1);
  addStoryPage(mChapter, 2);
  if (engine::Node* first = page(pageTag(1))) {
    first->setPosition(0, mYShown);
    if (mChapter == 1) {
      showReturnPanel(*first, false);
    }
  }

  auto buttonLayout = engine::loadLayout(kPageButtonLayout);
  buttonLayout->setPosition(0, kFrameBandHeight);
  static constexpr std::array<ButtonHandler, 4> kPageTurns = {
      &SCENEStory2::btnactStory1, &SCENEStory2::btnactStory2, &SCENEStory2::btnactStory3,
      &SCENEStory2::btnactStory4};
  mPageButton =
      wireButton(*buttonLayout, "btn", kPageTurns[static_cast<std::size_t>(mChapter - 1)]);
  addChild(std::move(buttonLayout), kTagPageButton, kTagPageButton);

  auto hint = engine::Sprite::create(kTapHintPicture);
  hint->setAnchorPoint({1, 0});
  hint->setPosition(2048, kFrameBandHeight);
  hint->runAction(engine::sequence(engine::delay(kTapHintWait), engine::fadeOut(kTapHintFade)));
  mTapHint = hint.get();
  addChild(std::move(hint), kTagTapHint, kTagTapHint);
  return true;
}

int SCENEStory2::pageTag(int pageNumber) const {
  return mPageTags[static_cast<std::size_t>(pageNumber - 1)];
}

void SCENEStory2::addStoryPage(int chapter, int pageNumber) {
  const story::PageEntry entry = story::pageEntry(chapter, pageNumber);
  // Tested before pageTag, because the number can lie past the end of the tag array: chapter 4's
  // seventh turn asks for page 9.
  if (!entry.exists()) {
    return;
  }
  const int tag = pageTag(pageNumber);
  if (page(tag)) {
    engine::log(engine::LogLevel::Warning, "story",
                "page " + std::to_string(pageNumber) + " exists already; not added twice");
    return;
  }
  auto node = makePage(entry);
  node->setPosition(0, mYBelow);
  addChild(std::move(node), tag, tag);
}

void SCENEStory2::onCurtainOpening() {
  SoundBgm::getInstance()->loadSoundStory(true);
  story::chapterOf(mChapter).openingSound.play();
}

void SCENEStory2::onCurtainClosing() {
  SoundBgm::getInstance()->loadSoundStory(false);
}

void SCENEStory2::onCurtainClosed() {
  auto menu = makeScreenScene(Screen::Story);
  replaceScreen(menu ? std::move(menu) : SCENEStory::createScene());
}

void SCENEStory2::btnactStory1(engine::Widget*, TouchEventType type) {
  turnPage(type);
}
void SCENEStory2::btnactStory2(engine::Widget*, TouchEventType type) {
  turnPage(type);
}
void SCENEStory2::btnactStory3(engine::Widget*, TouchEventType type) {
  turnPage(type);
}
void SCENEStory2::btnactStory4(engine::Widget*, TouchEventType type) {
  turnPage(type);
}

void SCENEStory2::turnPage(TouchEventType type) {
  if (type != TouchEventType::Ended || !mPageButton) {
    return;
  }
  // Disabled until the turn's last callback, so taps during a turn or a scene are ignored.
  mPageButton->setEnabled(false);
  const int k = ++mPageCounter;
  const story::Chapter& chapter = story::chapterOf(mChapter);
  // Chapter 3 has four turns, so its fifth tap ends up here. The button stays disabled, so further
  // taps do nothing.
  if (k > static_cast<int>(chapter.turns.size())) {
    SoundBgm::getInstance()->playSoundKettei();
    pushViewStart();
    return;
  }
  const story::Turn& turn = chapter.turns[static_cast<std::size_t>(k - 1)];
  for (const story::SoundCue& sound : turn.sounds) {
    sound.play();
  }

  const int leavingTag = pageTag(k);
  engine::Node* leaving = page(leavingTag);
  engine::Node* entering = nullptr;
  if (turn.kind == story::TurnKind::ReturnFirstPage) {
    entering = page(pageTag(1));
    if (entering) {
      // Page 1 was kept by chapter 1's first turn and has been parked above the screen since. It
      // is put below first so that it rises into view like the other pages.
      entering->setPosition(0, mYBelow);
      showReturnPanel(*entering, true);
    }
  } else if (k < story::kMaxPages) {
    entering = page(pageTag(k + 1));
  }

  const bool removeLeft = turn.kind != story::TurnKind::KeepLeaving;
  // Runs after turnPage has returned in most turns, so the locals are captured by value.
  auto finish = [this, k, leavingTag, removeLeft] {
    if (removeLeft) {
      removeLeftPage(leavingTag);
    }
    // After turn 1 page 2 is on show and page 3 is added below it. Near the end of a chapter there
    // is no page k + 2 and nothing is added.
    addStoryPage(mChapter, k + 2);
    mPageButton->setEnabled(true);
  };

  if (leaving) {
    leaving->runAction(pageMove(turn, mYAbove));
  }
  if (!entering) {
    engine::log(engine::LogLevel::Warning, "story",
                "turn " + std::to_string(k) + " has no page to show");
    // No move will call finish here, and without it the button would stay disabled.
    finish();
    return;
  }
  if (turn.scene) {
    // The slide and the scene start together, since step times count from the tap. The scene calls
    // finish at its end time: in 2A the slide takes 0.5 s, but the next tap counts only after 1.2
    // s.
    entering->runAction(pageMove(turn, mYShown));
    story::startPanelScene(*entering, *turn.scene, finish);
  } else {
    entering->runAction(engine::sequence(pageMove(turn, mYShown), engine::call(finish)));
  }
}

void SCENEStory2::removeLeftPage(int tag) {
  // The page goes first, so that it no longer holds its pictures when the purge runs.
  removeChildByTag(tag, true);
  engine::Director::instance().purgeCachedData();
  SoundBgm::getInstance()->loadSoundStory(true);
}

}  // namespace pawsprint
