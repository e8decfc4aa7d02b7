// The comic pages of one chapter: a tap anywhere turns the page (the shown page slides up and
// out, the next slides up into view), some turns then play a timed scene of the entering page's
// panels, and a tap after the last turn returns to the story menu. Only the shown page and the
// one waiting below exist (chapter 1 also keeps its first page, which returns at its end).
#pragma once

#include <array>
#include <memory>

#include "app/screen_layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/widget.h"
#include "story/story_chapters.h"
#include "story/story_pages.h"

namespace pawsprint {

class SCENEStory2 : public ScreenLayer<SCENEStory2, Screen::Story2> {
 public:
  static constexpr int kTagTapHint = 11;
  static constexpr int kTagPageButton = 12;
  /// Seconds the tap hint waits, then fades out.
  static constexpr double kTapHintWait = 2.0;
  static constexpr double kTapHintFade = 2.5;

  /// Builds the screen once, from the layer factory; false when the engine layer fails.
  bool init() override;

  // The page-turn handlers of chapters 1-4; only the current chapter's is connected.
  /// Chapter 1's page turn (touch-ended only).
  void btnactStory1(engine::Widget* sender, engine::TouchEventType type);
  /// Chapter 2's page turn (touch-ended only).
  void btnactStory2(engine::Widget* sender, engine::TouchEventType type);
  /// Chapter 3's page turn (touch-ended only).
  void btnactStory3(engine::Widget* sender, engine::TouchEventType type);
  /// Chapter 4's page turn (touch-ended only).
  void btnactStory4(engine::Widget* sender, engine::TouchEventType type);

  /// Adds page `page` of `chapter` at (0, y below), z-order and tag page + 2; nothing for a page
  /// the chapter does not have.
  void addStoryPage(int chapter, int page);

  engine::Widget* mPageButton = nullptr;          // covers the screen, takes every tap
  int mPageCounter = 0;                           // page turns so far
  int mChapter = 1;                               // 1-4
  std::array<int, story::kMaxPages> mPageTags{};  // 3 ... 10: tag and z-order of pages 1-8
  float mYBelow = 0;                              // a page waiting below the screen
  float mYShown = 0;                              // the page on show
  float mYAbove = 0;                              // a page that has left
  engine::Sprite* mTapHint = nullptr;

 protected:
  /// Preloads the story sounds and plays the chapter's opening sound with the curtain.
  void onCurtainOpening() override;
  /// Unloads the story sounds before the curtain closes.
  void onCurtainClosing() override;
  /// Behind the curtain: back to the story menu.
  void onCurtainClosed() override;

 private:
  /// One tap on the page button of the current chapter.
  void turnPage(engine::TouchEventType type);
  /// After a turn: removes the page that left (tag), purges the pictures no page uses.
  void removeLeftPage(int tag);
  /// The page of `tag`, or nullptr.
  engine::Node* page(int tag) const { return getChildByTag(tag); }
  int pageTag(int page) const;
};

}  // namespace pawsprint
