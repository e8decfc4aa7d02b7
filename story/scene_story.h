// The story menu: four chapter buttons, each working once its lifetime-distance trophy (4-7)
// is earned, the lifetime distance, and the way back to the title.
#pragma once

#include <array>
#include <memory>

#include "app/screen_layer.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace pawsprint {

class SCENEStory : public ScreenLayer<SCENEStory, Screen::Story> {
 public:
  static constexpr int kTagLayout = 2;
  static constexpr int kZLayout = 2;
  /// Tag of `btnStory01`; chapters 2-4 follow (tag minus 6 is the chapter).
  static constexpr int kTagFirstChapter = 7;
  /// Trophy of chapter 1's lifetime distance; chapters 2-4 follow.
  static constexpr int kFirstChapterTrophy = 4;

  /// Builds the screen once, from the layer factory; false when the engine layer fails.
  bool init() override;

  /// Back to the title: closing curtain, then the title without its opening animation.
  void btnactBack(engine::Widget* sender, engine::TouchEventType type);
  /// A chapter button: disables every button and closes the curtain without its wait.
  void btnactStoryStart(engine::Widget* sender, engine::TouchEventType type);
  /// The curtain covers the screen: records the chapter and opens the comic pages.
  void btnactStoryStart2();

  std::array<bool, 4> mChapterUnlocked{};  // trophies 4-7 as the screen was built
  int mChosenChapterTag = 0;               // tag of the chapter button last pressed (7-10)
  engine::Widget* mBtnBack = nullptr;
  std::array<engine::Widget*, 4> mBtnStory{};  // btnStory01 ... btnStory04

 protected:
  /// Behind the back button's curtain: the title opens, without its opening animation.
  void onCurtainClosed() override;

 private:
  /// No button reacts once the screen is being left.
  void disableButtons();
};

}  // namespace pawsprint
