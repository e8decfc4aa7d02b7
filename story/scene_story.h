// The story menu: four chapter buttons, each working once its lifetime-distance trophy (4-7)
// is earned, the lifetime distance, and the way back to the title.
#pragma once

#include <array>
#include <memory>

#include "app/screen_layer.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace pawsprint {

class SCENEStory : public ScreenLayer<SCENEStory> {
 public:
  static constexpr int kTagLayout = 2;
  static constexpr int kZLayout = 2;
  /// Tag of `btnStory01`; chapters 2-4 follow (tag minus 6 is the chapter).
  static constexpr int kTagFirstChapter = 7;
  /// Trophy of chapter 1's lifetime distance; chapters 2-4 follow.
  static constexpr int kFirstChapterTrophy = 4;

  /// Builds the screen once, from the layer factory; false when the engine layer fails.
  bool init() override;
  /// Opens the curtain.
  void onEnter() override;

  /// Back to the title: closing curtain, then the title without its opening animation.
  void btnactBack(engine::Widget* sender, engine::TouchEventType type);
  /// A chapter button: disables every button and closes the curtain without its wait.
  void btnactStoryStart(engine::Widget* sender, engine::TouchEventType type);
  /// The curtain covers the screen: records the chapter and opens the comic pages.
  void btnactStoryStart2();

  /// The opening curtain.
  void pushViewEnd();
  /// The opening curtain has gone: removes it.
  void animendPushViewEnd();
  /// The closing curtain of the back button (move 0.3 s, wait 0.3 s).
  void pushViewStart();
  /// The screen is covered: the title opens, without its opening animation.
  void animendPushViewStart();

  std::array<bool, 4> mChapterUnlocked{};  // trophies 4-7 as the screen was built
  int mChosenChapterTag = 0;               // tag of the chapter button last pressed (7-10)
  engine::Widget* mBtnBack = nullptr;
  std::array<engine::Widget*, 4> mBtnStory{};  // btnStory01 ... btnStory04

 private:
  /// No button reacts once the screen is being left.
  void disableButtons();
};

}  // namespace pawsprint
