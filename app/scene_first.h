// The splash screen: the frame bands and the splash picture fade in, the first touch after that
// fades the picture out and opens the title. It uses none of the curtains.
#pragma once

#include <memory>

#include "app/screen_layer.h"
#include "engine/input/touch.h"
#include "engine/scene/scene.h"

namespace pawsprint {

class SCENEFirst : public ScreenLayer<SCENEFirst, Screen::First> {
 public:
  /// Tags (equal to the z-orders) of the splash's children.
  static constexpr int kTagSplash = 2;
  static constexpr int kTagTopBand = 3;
  static constexpr int kTagBottomBand = 4;

  bool init() override;
  /// The fade-in (the splash has no curtains).
  void onEnter() override;

  /// End of the fade-in: touches are taken from now on.
  void animendMakeFirstAnimation();
  bool onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  void onTouchEnded(const engine::Touch& touch);
  /// Stops the music and opens the title at once (despite its name it opens the title).
  void pushViewSceneGame();

  /// False while fading in or out; true while waiting for the first touch.
  bool touchEnabled = false;
};

}  // namespace pawsprint
