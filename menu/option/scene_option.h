// The options screen: live music and effect volumes, tap-to-jump, character and weather effects,
// the background quality (three exclusive boxes), and the four flick lengths, edited in a popup
// whose test cat acts out flicks with the lengths just set. A default button restores every value
// on screen; three buttons open outside pages. Values are stored when the player goes Back.
//
// scene_option.cpp: construction, curtains, volumes, checkboxes, defaults, pages, leaving.
// scene_option_flick.cpp: the flick popup and its test flicks.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/screen_layer.h"
#include "core/player_data_tables.h"
#include "engine/armature/armature.h"
#include "engine/input/touch.h"
#include "engine/scene/scene.h"
#include "engine/ui/check_box.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"

namespace pawsprint {

class SCENEOption : public ScreenLayer<SCENEOption, Screen::Option> {
 public:
  /// Tag (and z-order) of the options layout in the screen layer.
  static constexpr int kTagOptionLayout = 2;
  /// Tag and z-order of the flick popup in the options layout.
  static constexpr int kTagPopupFlick = 23;
  static constexpr int kZPopupFlick = 3;
  /// Where the test cat stands in the popup.
  static constexpr engine::Vec2 kTestCharaPosition{1024, 470};

  bool init() override;

  // ---- Handlers (touch-ended only; sliders on every change) ------------------------------------
  void btnactBack(engine::Widget* sender, engine::TouchEventType type);
  void btnactOtherApp(engine::Widget* sender, engine::TouchEventType type);
  void btnactCreatorHomepage(engine::Widget* sender, engine::TouchEventType type);
  void btnactCreatorTwitter(engine::Widget* sender, engine::TouchEventType type);
  /// Restores the defaults on screen (volumes at once); nothing is stored.
  void btnactDefault(engine::Widget* sender, engine::TouchEventType type);
  /// Opens the flick popup.
  void btnactFlickLength(engine::Widget* sender, engine::TouchEventType type);
  /// Opens the data transfer popup (transfer code, export and import).
  void btnactTransfer(engine::Widget* sender, engine::TouchEventType type);
  /// Sets the music (tag 5) or effect volume to `percent` / 100 at once.
  void sliactChange(engine::Slider* sender, int percent);
  /// The click sound; a quality box first clears all three, so the touched one ends selected.
  void cboxactOnOff(engine::Widget* sender, engine::TouchEventType type);
  /// One flick length longer or shorter by 5 (fine steps) or 20, within 10-700.
  void btnactFlickLengthUpDown(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the flick popup; the lengths stay on screen until the screen is left.
  void btnactFlickLengthPopupOk(engine::Widget* sender, engine::TouchEventType type);
  /// Switches between fine and coarse steps.
  void btnactFlickLengthDetail(engine::Widget* sender, engine::TouchEventType type);

  // ---- The test flick (a single-touch listener on imgExpOptionFlick) ---------------------------
  /// Claims the touch while the popup shows.
  bool onTouchBegan(const engine::Touch& touch);
  /// The first threshold passed plays its action (vertical before horizontal), once per touch.
  void onTouchMoved(const engine::Touch& touch);
  /// A touch that made no flick jumps when tap-to-jump is on.
  void onTouchEnded(const engine::Touch& touch);

  engine::Slider* sliBgm = nullptr;
  engine::Slider* sliSound = nullptr;
  engine::CheckBox* cboxShake = nullptr;                             // tap to jump
  engine::CheckBox* cboxChara = nullptr;                             // character effects
  engine::CheckBox* cboxTenkou = nullptr;                            // weather effects
  std::array<engine::CheckBox*, 3> cboxBg{};                         // background quality 0, 1, 2
  std::array<int, player_data::kFlickDirectionCount> flickLength{};  // Up, Right, Down, Left
  engine::Widget* popupFlick = nullptr;
  engine::Widget* btnPopupDetailOn = nullptr;  // visible while fine steps are on
  engine::Widget* btnPopupDetail = nullptr;    // visible while coarse steps are on
  std::array<engine::DigitLabel*, player_data::kFlickDirectionCount> dlabFlick{};
  engine::Armature* testChara = nullptr;
  engine::Vec2 touchStart{};  // where the current touch on the popup began
  bool flickDone = false;     // the current touch has already made the cat act

 protected:
  /// Stores every value on screen and saves before the curtain closes.
  void onCurtainClosing() override;
  /// Releases the test cat and its sounds and opens the title.
  void onCurtainClosed() override;

 private:
  void wireOptions(engine::Widget& layout);
  void buildFlickPopup(engine::Widget& options);
  void showFlickLengths();
  void openPage(const std::string& url);
  /// The quality the boxes show: the first selected one, 2 when only the last or none is.
  int selectedQuality() const;
  /// Plays `animation` on the test cat.
  void testAction(const char* animation);

  bool leaving_ = false;  // Back was pressed: the curtain closes, nothing else acts
};

}  // namespace pawsprint
