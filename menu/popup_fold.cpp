/*
 * Closes and reopens popups by scaling their panel's height between 0 and 1. Both ways of closing
 * go through disablePopupButtons before anything else; foldPopup then either removes the popup or
 * hands it to a callback, which may unfold it again.
 */
#include "menu/popup_fold.h"

#include <array>

#include "app/popup.h"
#include "engine/action/actions.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr const char* kPopupPanel = "layerPopupBg";
constexpr std::array<const char*, 3> kPopupButtons{"btnPopupYes", "btnPopupNo", "btnPopupOk"};

}  // namespace

void disablePopupButtons(engine::Node& popup) {
  for (const char* name : kPopupButtons) {
    // Not every popup holds all three.
    if (engine::Widget* button = engine::searchWidgetByName(popup, name)) {
      // unfoldPopup does not undo this; a caller that wants live buttons afterwards enables them.
      button->setEnabled(false);
    }
  }
}

void closeTitlePopup(engine::Node& parent, int tag) {
  if (engine::Node* popup = parent.getChildByTag(tag)) {
    disablePopupButtons(*popup);
    closePopup(parent, tag);
  }
}

void foldPopup(engine::Node& parent, int tag,
               std::function<void(engine::Widget& popup)> whenFolded) {
  auto* popup = parent.getChildByTag<engine::Widget>(tag);
  if (!popup) {
    return;
  }
  disablePopupButtons(*popup);
  // The parent (the title's background) outlives its popups, and a removed popup stops this
  // action, so both may be named by the callback.
  auto done = [&parent, popup, tag, whenFolded = std::move(whenFolded)] {
    // With a callback the popup stays in the parent, folded flat.
    if (whenFolded) {
      whenFolded(*popup);
    } else {
      parent.removeChildByTag(tag, true);
    }
  };
  engine::Node* panel = popup->getChildByName(kPopupPanel);
  if (!panel) {
    // Without a panel the callback runs at once, before foldPopup returns.
    done();
    return;
  }
  panel->runAction(engine::sequence(engine::easeSineOut(engine::scaleTo(kPopupFoldSeconds, 1, 0)),
                                    engine::call(done)));
}

void unfoldPopup(engine::Widget& popup) {
  if (engine::Node* panel = popup.getChildByName(kPopupPanel)) {
    // Starts from flat whatever the scale was before.
    panel->setScale(1, 0);
    panel->runAction(engine::easeSineOut(engine::scaleTo(kPopupFoldSeconds, 1, 1)));
  }
}

}  // namespace pawsprint
