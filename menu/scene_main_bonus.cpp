// The title's fish bonuses: the daily login bonus that grows over consecutive days, the daily
// share bonus for sharing the game, and the one-off review bonus, each shown in a popup.
#include <algorithm>
#include <array>
#include <string>

#include "app/popup.h"
#include "core/common.h"
#include "core/counter.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "core/native_share.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/core/random.h"
#include "menu/popup_fold.h"
#include "menu/scene_main.h"
#include "menu/title_widgets.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;

// Grants fish and keeps the record of what has been paid. The saved advertise flag ties the parts
// together: checkLoginBonus clears it on a new day, openFishBonusPopup sets it, and shareYes and
// shareOk read it. A share passes through openSharePopup, shareYes and shareOk in that order, all
// working on one popup that is found again by its tag. The share button handlers only wait for
// touch-ended and name the service. The review request has one handler for its three buttons and a
// saved flag of its own.
constexpr std::array<const char*, 6> kShareTexts{"imgExpTwMain", "imgExpTwGame", "imgExpFbMain",
                                                 "imgExpFbGame", "imgExpThank",  "imgExpWait"};

}  // namespace

// Adds the same amount to the current and the total counter, so the two must be changed together.
// It does not save; each caller runs saveAll afterwards.
void SCENEMain::payFish(int fish) {
  CustomUserDefault& player = *CustomUserDefault::getInstance();
  addToCounter(player.mCurrentCatfood, fish);
  addToCounter(player.mTotalCatfood, fish);
}

// Shown when a new day makes the share bonus available, hidden once that bonus is paid. Without a
// mode select it does nothing.
void SCENEMain::showFukidashi(bool shown) {
  if (engine::Widget* menu = modeSelect()) {
    setVisibleByName(*menu, "imgFukidashi", shown);
  }
}

// ---- Login bonus --------------------------------------------------------------------------------

void SCENEMain::checkLoginBonus() {
  Common& common = *Common::getInstance();
  CustomUserDefault& player = *CustomUserDefault::getInstance();
  // Read once, before mTimePlay is overwritten below, so that the last block still knows whether a
  // new day has begun.
  const int day = common.isOneDayCourse(player.mTimePlay);
  const int lastStep = static_cast<int>(title_tables::kLoginSteps.size());
  // Any result but a consecutive day starts the series at step 1. On a consecutive day a stored 2
  // gives step 3, while a stored 5 gives 6, which the clamp holds at 5.
  int step = 1;
  if (day == Common::kConsecutiveDay) {
    // A damaged save may hold any step: the series goes on within 1-5.
    step = std::clamp(player.mLoginBonusType + 1, 1, lastStep);
  }
  if (day != Common::kSameDay) {
    common.mLoginBonusPending = true;
  }
  // The flag lives in Common, outside this scene, and is cleared below once the payment is booked.
  if (common.mLoginBonusPending) {
    // Steps count from 1 and the table from 0, so step 3 reads entry 2.
    const title_tables::LoginStep& paid =
        title_tables::kLoginSteps[static_cast<std::size_t>(step - 1)];
    engine::Widget* popup = openPopup(
        *menuBg, "UIPopupFishBonus", kZPopup, kTagPopupFishBonus,
        {.ok = popupPress(kTagPopupFishBonus, "btnPopupOk", &SCENEMain::btnactPopupFishBonusOk)});
    // The same layout also serves the share bonus, which keeps this picture and hides the step
    // pictures instead.
    setVisibleByName(*popup, "imgExpBonus", false);
    for (const title_tables::LoginStep& each : title_tables::kLoginSteps) {
      setVisibleByName(*popup, each.picture, false);
    }
    setVisibleByName(*popup, paid.picture, true);
    payFish(paid.fish);
    // The time and the step are stored together with the fish: the next call measures its day from
    // this time and continues the series from this step.
    player.mTimePlay = static_cast<int>(common.getCurrentTime());
    player.mLoginBonusType = step;
    common.mLoginBonusPending = false;
    player.saveAll();
  }
  if (day != Common::kSameDay) {
    player.setAdvertiseBonus(false);  // a new day: the share bonus can be earned again
    player.saveAll();
    showFukidashi(true);
  }
}

// Serves both the login and the share bonus, since both open their popup under the same tag. The
// fish were already paid when the popup opened, so nothing is booked here.
void SCENEMain::btnactPopupFishBonusOk(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  SoundBgm::getInstance()->playSoundGameFish(0);
  foldPopup(*menuBg, kTagPopupFishBonus);  // the fish sound instead of the confirm sound
}

// The two flags must differ: both true or both false returns before anything is paid.
void SCENEMain::openFishBonusPopup(bool twitter, bool facebook) {
  if (twitter == facebook) {
    return;
  }
  engine::Widget* popup = openPopup(
      *menuBg, "UIPopupFishBonus", kZPopup, kTagPopupFishBonus,
      {.ok = popupPress(kTagPopupFishBonus, "btnPopupOk", &SCENEMain::btnactPopupFishBonusOk)});
  for (const title_tables::LoginStep& each : title_tables::kLoginSteps) {
    setVisibleByName(*popup, each.picture, false);
  }
  payFish(title_tables::kShareBonusFish);
  CustomUserDefault& player = *CustomUserDefault::getInstance();
  // From here on shareOk pays nothing more until checkLoginBonus clears the flag on a new day. The
  // single saveAll below stores the flag and the fish together.
  player.setAdvertiseBonus(true);
  showFukidashi(false);
  player.saveAll();
}

// ---- Sharing the game ---------------------------------------------------------------------------

int SCENEMain::shareTag(Service service) {
  return service == Service::Twitter ? kTagPopupTwitter : kTagPopupFacebook;
}

// Both services use the same layout and differ in tag, handlers and question picture. All three
// buttons are wired now although Ok stays hidden until shareYes turns the popup into its answer.
void SCENEMain::openSharePopup(Service service) {
  const int tag = shareTag(service);
  // A popup of this tag is still open, so a second press must not stack another one on it.
  if (menuBg->getChildByTag(tag)) {
    return;
  }
  const bool twitter = service == Service::Twitter;
  // Opening the popup plays the confirm sound.
  engine::Widget* popup =
      openPopup(*menuBg, "UIPopupTwitter", kZPopup, tag,
                {.yes = popupPress(tag, "btnPopupYes",
                                   twitter ? &SCENEMain::btnactPopupTwitterYes
                                           : &SCENEMain::btnactPopupFacebookYes),
                 .no = popupPress(tag, "btnPopupNo",
                                  twitter ? &SCENEMain::btnactPopupTwitterNo
                                          : &SCENEMain::btnactPopupFacebookNo),
                 .ok = popupPress(tag, "btnPopupOk",
                                  twitter ? &SCENEMain::btnactPopupTwitterOk
                                          : &SCENEMain::btnactPopupFacebookOk)});
  setVisibleByName(*popup, "btnPopupOk", false);
  const char* question = twitter ? "imgExpTwMain" : "imgExpFbMain";
  // The comparison goes through string_view because comparing two plain char pointers would
  // compare addresses, not the names.
  for (const char* text : kShareTexts) {
    setVisibleByName(*popup, text, std::string_view(text) == question);
  }
}

// The draw covers the Japanese texts; for another language it is moved past them. With a count of
// 4, a draw of 2 picks Japanese text 2, or becomes 6 and falls through to the one English text of
// the service.
std::string SCENEMain::pickShareText(Service service) const {
  int pick = engine::randomBelow(title_tables::kJapaneseShareTextCount);
  if (!Common::getInstance()->mLanguageJp) {
    pick += title_tables::kJapaneseShareTextCount;
  }
  if (pick < title_tables::kJapaneseShareTextCount) {
    return std::string(title_tables::kJapaneseShareTexts[static_cast<std::size_t>(pick)]);
  }
  return std::string(service == Service::Twitter ? title_tables::kEnglishTwitterText
                                                 : title_tables::kEnglishFacebookText);
}

// Opens the share dialog, then folds the popup and unfolds it again with other contents. The
// callback captures only the service by value, as it runs after this method has returned.
void SCENEMain::shareYes(Service service) {
  SoundBgm::getInstance()->playSoundKettei();
  const std::string text = pickShareText(service);
  if (service == Service::Twitter) {
    NativeShare::openTweetDialog(text.c_str(), true);
  } else {
    NativeShare::openFacebookDialog(text.c_str(), true);
  }
  // Folded, the popup turns into its answer: Ok, with thanks or a request to come back.
  foldPopup(*menuBg, shareTag(service), [service](engine::Widget& popup) {
    setVisibleByName(popup, "btnPopupYes", false);
    setVisibleByName(popup, "btnPopupNo", false);
    if (engine::Widget* ok = WidgetUtil::getChildByNameRecursion(&popup, "btnPopupOk")) {
      ok->setVisible(true);
      ok->setEnabled(true);
    }
    setVisibleByName(popup, service == Service::Twitter ? "imgExpTwMain" : "imgExpFbMain", false);
    // The picture chosen here is more than text: shareOk takes a visible imgExpWait as the sign
    // that the bonus was still open when the answer appeared.
    const bool paidToday = CustomUserDefault::getInstance()->getAdvertiseBonus();
    setVisibleByName(popup, paidToday ? "imgExpThank" : "imgExpWait", true);
    unfoldPopup(popup);
  });
}

// Decides about the bonus while the popup still exists, then pays only after it has folded and
// been removed, so that the bonus popup follows it instead of covering it.
void SCENEMain::shareOk(Service service) {
  SoundBgm::getInstance()->playSoundKettei();
  const int tag = shareTag(service);
  engine::Node* popup = menuBg->getChildByTag(tag);
  if (!popup) {
    return;
  }
  // The dialog's result is asked for at the press of Ok, not when the dialog opens. Both
  // conditions must hold: the waiting text on show and a result of 1.
  const bool shared = isVisibleByName(*popup, "imgExpWait") && NativeShare::getResult() == 1;
  foldPopup(*menuBg, tag, [this, tag, shared, service](engine::Widget&) {
    menuBg->removeChildByTag(tag, true);
    // The saved flag is tested again at the moment of payment, because the fold lies between the
    // press and this point.
    if (shared && !CustomUserDefault::getInstance()->getAdvertiseBonus()) {
      openFishBonusPopup(service == Service::Twitter, service == Service::Facebook);
    }
  });
}

void SCENEMain::btnactTwitter(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    openSharePopup(Service::Twitter);
  }
}

void SCENEMain::btnactFacebook(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    openSharePopup(Service::Facebook);
  }
}

void SCENEMain::btnactPopupTwitterYes(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    shareYes(Service::Twitter);
  }
}

void SCENEMain::btnactPopupFacebookYes(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    shareYes(Service::Facebook);
  }
}

void SCENEMain::btnactPopupTwitterNo(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    closeTitlePopup(*menuBg, kTagPopupTwitter);
  }
}

void SCENEMain::btnactPopupFacebookNo(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    closeTitlePopup(*menuBg, kTagPopupFacebook);
  }
}

void SCENEMain::btnactPopupTwitterOk(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    shareOk(Service::Twitter);
  }
}

void SCENEMain::btnactPopupFacebookOk(engine::Widget*, TouchEventType type) {
  if (touchEnded(type)) {
    shareOk(Service::Facebook);
  }
}

// ---- Review request -----------------------------------------------------------------------------

void SCENEMain::openReviewPopup() {
  if (menuBg->getChildByTag(kTagPopupReview)) {
    return;
  }
  engine::Widget* popup =
      openPopup(*menuBg, "UIPopupReview", kZPopup, kTagPopupReview,
                {.yes = popupPress(kTagPopupReview, "btnPopupYes", &SCENEMain::btnactPopupReview),
                 .no = popupPress(kTagPopupReview, "btnPopupNo", &SCENEMain::btnactPopupReview),
                 .ok = popupPress(kTagPopupReview, "btnPopupOk", &SCENEMain::btnactPopupReview)});
  struct Button {
    const char* name;
    int tag;
  };
  // One handler serves all three buttons and sees only the sender, so each button needs a tag of
  // its own. A button that is absent from the layout is skipped.
  for (const Button& button :
       {Button{"btnPopupOk", kTagReviewOk}, Button{"btnPopupYes", kTagReviewYes},
        Button{"btnPopupNo", kTagReviewNo}}) {
    if (engine::Widget* widget = WidgetUtil::getChildByNameRecursion(popup, button.name)) {
      widget->setTag(button.tag);
    }
  }
  setVisibleByName(*popup, "btnPopupOk", false);
  setVisibleByName(*popup, "imgExpReviewComplete", false);
}

// The sender must carry one of the tags set in openReviewPopup. Yes pays and leaves the popup open
// with Ok alone, No closes it, and Ok lands in the default branch, which closes it without a
// payment.
void SCENEMain::btnactPopupReview(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type) || !sender) {
    return;
  }
  CustomUserDefault& player = *CustomUserDefault::getInstance();
  player.setReviewBonus(true);  // answered: the request never comes again, whatever the answer
  player.saveAll();
  engine::Node* popup = menuBg->getChildByTag(kTagPopupReview);
  if (!popup) {
    return;
  }
  switch (sender->getTag()) {
    case kTagReviewYes:
      SoundBgm::getInstance()->playSoundKettei();
      NativeShare::openUrl(host_activity::webAddresses().storePage.c_str());
      payFish(title_tables::kReviewBonusFish);
      // The save above held only the answered flag; the fish were added after it and need this
      // second one.
      player.saveAll();
      setVisibleByName(*popup, "btnPopupOk", true);
      setVisibleByName(*popup, "btnPopupYes", false);
      setVisibleByName(*popup, "btnPopupNo", false);
      setVisibleByName(*popup, "imgExpReview", false);
      setVisibleByName(*popup, "imgExpReviewComplete", true);
      break;
    case kTagReviewNo:
      closeTitlePopup(*menuBg, kTagPopupReview);  // with the confirm sound
      break;
    default:
      SoundBgm::getInstance()->playSoundGameFish(0);
      foldPopup(*menuBg, kTagPopupReview);
      break;
  }
}

}  // namespace pawsprint
