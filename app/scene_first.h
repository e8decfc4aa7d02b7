// The splash screen: the frame bands and the splash picture fade in, the first touch after that
// fades the picture out and opens the title (once the host has every asset in: the web page
// downloads the rest while the splash shows). It uses none of the curtains.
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
  /// Fades the splash out and opens the title, as soon as the host has every asset in.
  void leaveOnceDataIsIn();
  /// Stops the music and opens the title at once (despite its name it opens the title).
  void pushViewSceneGame();

  /// False while fading in or out and after the first touch; true while waiting for it.
  bool touchEnabled = false;
};

}  // namespace pawsprint
