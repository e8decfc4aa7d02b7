/*
 * Builds, animates and removes popups. Opening loads a layout, wires or hides its buttons,
 * attaches it under a tag and unfolds its panel; closing finds it by that tag, folds the panel and
 * removes the popup when the fold ends. Folding scales the panel's height between one and zero,
 * and works on any node that holds a panel of the expected name.
 */
#include "app/popup.h"

#include <array>

#include "app/button_wiring.h"

#include "app/screen_table.h"
#include "core/common.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr const char* kPopupPanel = "layerPopupBg";

void wireOrHide(engine::Widget& popup, const char* name, std::function<void()> handler) {
  // An empty function marks a button that this popup does not use.
  if (!handler) {
    // Not every layout holds all three buttons: a missing unused one is no fault.
    if (engine::Widget* unused = engine::searchWidgetByName(popup, name)) {
      unused->setVisible(false);
    }
    return;
  }
  wireWidget(popup, name,
             [handler = std::move(handler)](engine::Widget*, engine::TouchEventType type) {
               // The listener hears the other phases of a touch too; acting on the end alone gives
               // one call per press.
               if (type == engine::TouchEventType::Ended) {
                 handler();
               }
             });
}

}  // namespace

engine::Widget* openPopup(engine::Node& parent, std::string_view layoutName, int zOrder, int tag,
                          PopupButtons buttons) {
  SoundBgm::getInstance()->playSoundKettei();
  std::shared_ptr<engine::Widget> popup =
      engine::loadLayout(Common::getInstance()->getLayoutPath(layoutName));
  wireOrHide(*popup, "btnPopupYes", std::move(buttons.yes));
  wireOrHide(*popup, "btnPopupNo", std::move(buttons.no));
  wireOrHide(*popup, "btnPopupOk", std::move(buttons.ok));
  // Taken before the move below empties the shared pointer. The caller's pointer is good only
  // while the parent keeps the child.
  engine::Widget* opened = popup.get();
  parent.addChild(std::move(popup), zOrder, tag);
  unfoldPopupPanel(*opened);
  return opened;
}

void unfoldPopupPanel(engine::Node& popup, std::function<void()> done) {
  engine::Widget* panel = WidgetUtil::getChildByNameRecursion(&popup, kPopupPanel);
  // With nothing to animate, `done` runs before this function returns, so callers must not count
  // on a delay.
  if (panel == nullptr) {
    if (done) {
      done();
    }
    return;
  }
  // Flattened before the action starts, so the panel does not show at full size first. The width
  // stays at 1 throughout.
  panel->setScale(1, 0);
  auto unfold = engine::easeSineOut(engine::scaleTo(kPopupFoldSeconds, 1, 1));
  if (done) {
    panel->runAction(engine::sequence(std::move(unfold), engine::call(std::move(done))));
  } else {
    panel->runAction(std::move(unfold));
  }
}

void foldPopupPanel(engine::Node& popup, std::function<void()> done) {
  engine::Widget* panel = WidgetUtil::getChildByNameRecursion(&popup, kPopupPanel);
  // `done` must hold a function here: unlike in unfoldPopupPanel it is called without a check.
  if (panel == nullptr) {
    done();
    return;
  }
  panel->runAction(engine::sequence(engine::easeSineOut(engine::scaleTo(kPopupFoldSeconds, 1, 0)),
                                    engine::call(std::move(done))));
}

void closePopup(engine::Node& parent, int tag) {
  SoundBgm::getInstance()->playSoundKettei();
  engine::Node* popup = parent.getChildByTag(tag);
  if (!popup) {
    return;  // closed already: a second tap during the fold
  }
  // The parent outlives its popups, so the removal may name it.
  foldPopupPanel(*popup, [&parent, tag] { parent.removeChildByTag(tag, true); });
}

void addTouchBlocker(engine::Node& screenLayer) {
  auto blocker = engine::loadLayout("data/pic/noTouch.json");
  blocker->setPosition(0, 0);
  screenLayer.addChild(std::move(blocker), kTitleTouchBlocker.z, kTitleTouchBlocker.tag);
}

void removeTouchBlocker(engine::Node& screenLayer) {
  // Uses the same table entry as addTouchBlocker, which is how the blocker is found again.
  screenLayer.removeChildByTag(kTitleTouchBlocker.tag, true);
}

}  // namespace pawsprint
