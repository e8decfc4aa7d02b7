// Quitting from the title: on a host that can end the program (the desktop), the pause key on the
// mode select asks whether to quit; elsewhere the system leaves the game and the key does nothing.
#include <algorithm>

#include "app/popup.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "engine/ui/pressable.h"
#include "menu/popup_fold.h"
#include "menu/scene_main.h"

namespace pawsprint {

void SCENEMain::pauseKeyPressed() {
  namespace activity = host_activity;
  if (!activity::offers(activity::kQuitGame, activity::kNoArgumentSignature) || !menuBg ||
      menuBg->getChildByTag(kTagPopupQuit)) {
    return;
  }
  // Only on the mode select with nothing over it: START is there for a finger to press.
  const auto targets = engine::pressableWidgets(*this);
  const bool startInReach = std::any_of(targets.begin(), targets.end(), [](const auto* widget) {
    return widget->getName() == "btnGameStart";
  });
  if (!startInReach) {
    return;
  }
  openPopup(*menuBg, "UIPopupQuit", kZPopup, kTagPopupQuit,
            {.yes = popupPress(kTagPopupQuit, "btnPopupYes", &SCENEMain::btnactPopupQuitYes),
             .no = popupPress(kTagPopupQuit, "btnPopupNo", &SCENEMain::btnactPopupQuitNo)});
}

void SCENEMain::btnactPopupQuitYes(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    CustomUserDefault::getInstance()->saveAll();
    host_activity::call(host_activity::kQuitGame, host_activity::kNoArgumentSignature, {});
  }
}

void SCENEMain::btnactPopupQuitNo(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    closeTitlePopup(*menuBg, kTagPopupQuit);
  }
}

}  // namespace pawsprint
