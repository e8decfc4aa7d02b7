// The layer every screen is: the two factories the screen registry and the screens' hand-overs
// call, the lifecycle that every screen with curtains shares, and the wiring of its buttons.
//
// Lifecycle: on stage -> pushViewEnd (the opening curtain slides away) -> animendPushViewEnd
// (curtain removed) ... a way out -> pushViewStart (the closing curtain slides in and waits) ->
// animendPushViewStart (curtain removed, the next screen opens). A screen says only what it does
// at each step through the four onCurtain… hooks; the curtains' pictures, times, z-orders and tags
// come from the screen table.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "app/button_wiring.h"
#include "app/screen_table.h"
#include "app/screen_transitions.h"
#include "engine/scene/scene.h"
#include "engine/ui/navigation_hints.h"
#include "engine/ui/widget.h"

namespace pawsprint {

template <typename Derived, Screen kScreen>
class ScreenLayer : public engine::Layer, public engine::NavigationHints {
 public:
  using TouchEventType = engine::TouchEventType;
  /// A `btnact…` handler of the screen.
  using ButtonHandler = void (Derived::*)(engine::Widget* sender, engine::TouchEventType type);
  /// One row of a screen's button table: the widget's name, its handler and, where the handler
  /// tells its buttons apart by tag, the tag the button is given.
  struct Button {
    std::string_view name;
    ButtonHandler handler;
    int tag = engine::Node::kInvalidTag;
  };

  /// Which screen this is (its row of the screen table).
  static constexpr Screen kScreenId = kScreen;

  /// A new scene holding a new, initialised screen as its only child.
  static std::shared_ptr<engine::Scene> createScene() { return createScreenScene<Derived>(); }
  /// The layer factory: a new, initialised screen, or nullptr.
  static std::shared_ptr<Derived> create() { return createScreenLayer<Derived>(); }

  /// The screen's way back by key, from the screen table.
  std::span<const std::string_view> wayBackNames() const override {
    return elementsOf(kScreen).wayBack;
  }
  /// Where the screen's focus starts, from the screen table.
  std::span<const std::string_view> mainActionNames() const override {
    return elementsOf(kScreen).mainAction;
  }

  /// On stage: the opening curtain.
  void onEnter() override {
    Layer::onEnter();
    pushViewEnd();
  }

  /// The opening curtain: covers the screen, then slides away in 0.3 s.
  void pushViewEnd() {
    runOpeningCurtain(*this, kScreen, [this] { animendPushViewEnd(); });
    onCurtainOpening();
  }
  /// The opening curtain has gone: removes it; the screen's own opening work follows.
  void animendPushViewEnd() {
    removeOpeningCurtain(*this, kScreen);
    onCurtainOpened();
  }
  /// The way out: the screen's leave work, then the closing curtain slides in (0.3 s) and waits
  /// (0.3 s) with the screen covered.
  void pushViewStart() {
    onCurtainClosing();
    runClosingCurtain(*this, kScreen, [this] { animendPushViewStart(); });
  }
  /// The screen is covered: removes the curtain; the screen releases what it loaded and opens the
  /// next one.
  void animendPushViewStart() {
    removeClosingCurtain(*this, kScreen);
    onCurtainClosed();
  }

 protected:
  /// What the screen starts as its opening curtain starts (music, sounds).
  virtual void onCurtainOpening() {}
  /// What the screen does once its opening curtain has gone (an opening, a popup).
  virtual void onCurtainOpened() {}
  /// What the screen does before its closing curtain starts (locking input, saving).
  virtual void onCurtainClosing() {}
  /// What the screen does behind its closing curtain: release what it loaded and open the next
  /// screen (replaceScreen). Every screen that leaves through the curtain says where to.
  virtual void onCurtainClosed() {}

  /// Wires the button `name` below `layout` to `handler` of this screen (tagged `tag` unless
  /// kInvalidTag); the screen outlives the layouts it owns. Returns the button or nullptr.
  engine::Widget* wireButton(const engine::Node& layout, std::string_view name,
                             ButtonHandler handler, int tag = engine::Node::kInvalidTag) {
    Derived* screen = static_cast<Derived*>(this);
    return wireWidget(
        layout, name,
        [screen, handler](engine::Widget* sender, engine::TouchEventType type) {
          (screen->*handler)(sender, type);
        },
        tag);
  }
  /// Wires every row of `buttons` below `layout`.
  void wireButtons(const engine::Node& layout, std::span<const Button> buttons) {
    for (const Button& button : buttons) {
      wireButton(layout, button.name, button.handler, button.tag);
    }
  }
};

}  // namespace pawsprint
