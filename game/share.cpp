// Sharing a result from the result screen: a yes/no popup per service, then the host's share
// dialog with the run's message. It pays nothing and changes no player data.
#include <array>

#include "app/popup.h"
#include "core/native_share.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/core/random.h"
#include "engine/ui/digit_label.h"
#include "game/scene_game.h"
#include "game/share_message.h"

namespace pawsprint {
namespace {

constexpr int kZSharePopup = 20;
constexpr int kTagTwitterPopup = 27;
constexpr int kTagFacebookPopup = 28;

/// The explanations of the shared popup layout that the title's popups use.
constexpr std::array<const char*, 4> kTitleExplanations = {"imgExpTwMain", "imgExpFbMain",
                                                           "imgExpWait", "imgExpThank"};

void hideWidget(const engine::Widget& popup, const char* name) {
  if (engine::Widget* widget = WidgetUtil::getChildByNameRecursion(&popup, name)) {
    widget->setVisible(false);
  }
}

}  // namespace

void SCENEGame::openSharePopup(bool twitter) {
  const int tag = twitter ? kTagTwitterPopup : kTagFacebookPopup;
  if (mLayerGame->getChildByTag(tag) != nullptr) {
    return;  // already open
  }
  PopupButtons buttons;
  if (twitter) {
    buttons.yes = [this] { btnactTwitterYes(nullptr, engine::TouchEventType::Ended); };
    buttons.no = [this] { btnactTwitterNo(nullptr, engine::TouchEventType::Ended); };
  } else {
    buttons.yes = [this] { btnactFacebookYes(nullptr, engine::TouchEventType::Ended); };
    buttons.no = [this] { btnactFacebookNo(nullptr, engine::TouchEventType::Ended); };
  }
  // The decision sound comes with the popup.
  engine::Widget* popup =
      openPopup(*mLayerGame, "UIPopupTwitter", kZSharePopup, tag, std::move(buttons));
  for (const char* name : kTitleExplanations) {
    hideWidget(*popup, name);
  }
  hideWidget(*popup, twitter ? "imgExpFbGame" : "imgExpTwGame");
}

void SCENEGame::postShare(bool twitter) {
  const int tag = twitter ? kTagTwitterPopup : kTagFacebookPopup;
  if (mLayerGame->getChildByTag(tag) == nullptr) {
    return;  // folding already: a second tap posts nothing
  }
  const Common& common = *Common::getInstance();
  const int choice = engine::randomBelow(2);  // drawn in English too, where it changes nothing
  const std::string message = composeShareMessage({
      .service = twitter ? ShareService::Twitter : ShareService::Facebook,
      .languageJp = common.mLanguageJp,
      .difficulty = mGameDifficulty,
      .secret = common.mSecretMode,
      .meters = mDlabMeter != nullptr ? std::string_view(mDlabMeter->getString()) : "0",
      .choice = choice,
  });
  if (twitter) {
    NativeShare::openTweetDialog(message.c_str(), false);
  } else {
    NativeShare::openFacebookDialog(message.c_str(), false);
  }
  closePopup(*mLayerGame, tag);  // with the decision sound
}

void SCENEGame::btnactTwitter(engine::Widget*, engine::TouchEventType type) {
  if (touchEnded(type)) {
    openSharePopup(true);
  }
}

void SCENEGame::btnactFacebook(engine::Widget*, engine::TouchEventType type) {
  if (touchEnded(type)) {
    openSharePopup(false);
  }
}

void SCENEGame::btnactTwitterYes(engine::Widget*, engine::TouchEventType type) {
  if (touchEnded(type)) {
    postShare(true);
  }
}

void SCENEGame::btnactFacebookYes(engine::Widget*, engine::TouchEventType type) {
  if (touchEnded(type)) {
    postShare(false);
  }
}

void SCENEGame::btnactTwitterNo(engine::Widget*, engine::TouchEventType type) {
  if (touchEnded(type)) {
    closePopup(*mLayerGame, kTagTwitterPopup);
  }
}

void SCENEGame::btnactFacebookNo(engine::Widget*, engine::TouchEventType type) {
  if (touchEnded(type)) {
    closePopup(*mLayerGame, kTagFacebookPopup);
  }
}

}  // namespace pawsprint
