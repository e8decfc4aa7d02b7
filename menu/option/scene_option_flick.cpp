// The flick-length popup: four lengths with their longer and shorter buttons, fine or coarse
// steps, and a test area where flicks make the test cat act with the lengths just set, by the
// rules of the run (vertical before horizontal, one action per touch, a tap jumps if enabled).
#include "core/common.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/armature/armature_data_store.h"
#include "engine/input/touch_listener.h"
#include "engine/ui/layout_loader.h"
#include "menu/option/option_tables.h"
#include "menu/option/scene_option.h"

namespace pawsprint {
namespace {

using engine::TouchEventType;
namespace tables = option_tables;

}  // namespace

// Builds the popup once, hidden; opening and closing only switch its visibility, so the lengths
// and the step size survive a reopening. It must run before showFlickLengths, which writes to the
// labels found here.
void SCENEOption::buildFlickPopup(engine::Widget& options) {
  auto popup = engine::loadLayout(Common::getInstance()->getLayoutPath("UIPopupOptionFlick"));
  popup->setPosition(0, 0);
  popup->setVisible(false);
  popup->setTouchEnabled(true);  // blocks the options underneath
  // The plain pointer is taken before the move; from then on the options layout owns the popup.
  popupFlick = popup.get();
  options.addChild(std::move(popup), kZPopupFlick, kTagPopupFlick);

  // Row i serves flickLength[i] and dlabFlick[i], so the table must keep the order Up, Right,
  // Down, Left.
  for (std::size_t i = 0; i < tables::kFlickButtons.size(); ++i) {
    const tables::FlickButtons& row = tables::kFlickButtons[i];
    wireButton(*popupFlick, row.longer, &SCENEOption::btnactFlickLengthUpDown, row.longerTag);
    wireButton(*popupFlick, row.shorter, &SCENEOption::btnactFlickLengthUpDown, row.shorterTag);
    dlabFlick[i] = WidgetUtil::getChildByNameRecursion<engine::DigitLabel>(popupFlick, row.label);
  }
  wireButton(*popupFlick, "btnPopupOk", &SCENEOption::btnactFlickLengthPopupOk);
  btnPopupDetailOn = wireButton(*popupFlick, "btnPopupDetailOn",
                                &SCENEOption::btnactFlickLengthDetail, tables::kTagDetailOn);
  btnPopupDetail = wireButton(*popupFlick, "btnPopupDetail", &SCENEOption::btnactFlickLengthDetail,
                              tables::kTagDetail);
  // The two detail buttons take turns, and the visibility of btnPopupDetailOn is itself the record
  // of the step size; no separate flag exists.
  if (btnPopupDetailOn) {
    btnPopupDetailOn->setVisible(false);  // coarse steps at first
  }
  if (btnPopupDetail) {
    btnPopupDetail->setVisible(true);
  }

  const std::string file = Common::getInstance()->getCharaArmatureFile(0, 0);
  // Stays loaded while the screen lives, whether or not the popup is open; onCurtainClosed removes
  // it.
  engine::ArmatureDataStore::instance().addArmatureFile(file);
  auto cat = engine::Armature::create(Common::getInstance()->getStrRidePath(0));
  cat->setPosition(kTestCharaPosition);
  // The rest pose shows every effect bone (punch, shield, stars): stand still in the first pose
  // of the run instead, where the effects are off.
  cat->play("Run");
  cat->stop();
  testChara = cat.get();
  popupFlick->addChild(std::move(cat));

  if (engine::Widget* area = WidgetUtil::getChildByNameRecursion(popupFlick, "imgExpOptionFlick")) {
    auto listener = engine::TouchListener::create();
    // onTouchBegan decides whether a touch is claimed, so touches are swallowed only while the
    // popup shows.
    listener->swallowTouches = true;
    listener->onTouchBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    // A cancelled touch ends as in the run.
    listener->onTouchCancelled = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    area->addTouchListener(std::move(listener));
  }
  touchStart = {0, 0};
  flickDone = false;
}

// Writes all four lengths at once, for init and the default button; a single step updates just its
// own label.
void SCENEOption::showFlickLengths() {
  for (std::size_t i = 0; i < dlabFlick.size(); ++i) {
    if (dlabFlick[i]) {
      dlabFlick[i]->setString(std::to_string(flickLength[i]));
    }
  }
}

void SCENEOption::btnactFlickLength(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type) || leaving_) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  popupFlick->setVisible(true);
}

// Finds the row by the sender's tag: 17 lengthens and 18 shortens row 1, Right. With coarse steps
// 100 becomes 120 or 80. At the ends the step is cut short, so 690 goes up to 700 and the next
// step down gives 680, not 690.
void SCENEOption::btnactFlickLengthUpDown(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // Without btnPopupDetailOn in the layout the steps stay coarse.
  const int step =
      btnPopupDetailOn && btnPopupDetailOn->isVisible() ? tables::kFineStep : tables::kCoarseStep;
  for (std::size_t i = 0; i < tables::kFlickButtons.size(); ++i) {
    const tables::FlickButtons& row = tables::kFlickButtons[i];
    if (sender->getTag() == row.longerTag || sender->getTag() == row.shorterTag) {
      const int delta = sender->getTag() == row.longerTag ? step : -step;
      flickLength[i] = tables::steppedFlickLength(flickLength[i], delta);
      if (dlabFlick[i]) {
        dlabFlick[i]->setString(std::to_string(flickLength[i]));
      }
    }
  }
}

// The button shown names the current step size and pressing it selects the other: tag 14 turns
// fine steps on, tag 13 turns them off. The two visibilities are set as opposites, so just one of
// the buttons can be pressed next.
void SCENEOption::btnactFlickLengthDetail(engine::Widget* sender, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  const bool fine = sender->getTag() == tables::kTagDetail;  // the coarse button turns fine on
  if (btnPopupDetailOn) {
    btnPopupDetailOn->setVisible(fine);
  }
  if (btnPopupDetail) {
    btnPopupDetail->setVisible(!fine);
  }
}

void SCENEOption::btnactFlickLengthPopupOk(engine::Widget*, TouchEventType type) {
  if (!touchEnded(type)) {
    return;
  }
  SoundBgm::getInstance()->playSoundKettei();
  // Hiding is enough to end the test area too, since onTouchBegan refuses touches while the popup
  // is invisible.
  popupFlick->setVisible(false);
}

// ---- The test flick -----------------------------------------------------------------------------

void SCENEOption::testAction(const char* animation) {
  if (testChara) {
    testChara->play(animation);
  }
}

bool SCENEOption::onTouchBegan(const engine::Touch& touch) {
  if (!popupFlick || !popupFlick->isVisible()) {
    return false;
  }
  // Each touch gets a fresh start point and a fresh chance to act, whatever the one before it did.
  touchStart = touch.getLocation();
  flickDone = false;
  return true;
}

void SCENEOption::onTouchMoved(const engine::Touch& touch) {
  if (flickDone) {
    return;
  }
  // Measured from where the touch began, not from the last move, so a slow drag adds up to a
  // flick.
  const engine::Vec2 d = touch.getLocation() - touchStart;
  SoundBgm& sound = *SoundBgm::getInstance();
  using enum tables::Direction;
  // The test is strict: with a length of 100, a move of exactly 100 does nothing yet and 101 acts.
  // A move of 150 right and 110 up, with all lengths at 100, jumps, because the vertical tests
  // come first.
  if (d.y > static_cast<float>(flickLength[Up])) {
    testAction("Jump");
    sound.playSoundGameJump(0);
  } else if (d.y < -static_cast<float>(flickLength[Down])) {
    testAction("Sliding");
    sound.playSoundGameSliding(0);
  } else if (d.x > static_cast<float>(flickLength[Right])) {
    testAction("Attack");
    sound.playSoundOptionAttack();
  } else if (d.x < -static_cast<float>(flickLength[Left])) {
    testAction("Diffense");
    sound.playSoundGameDeffense(0);
  } else {
    return;  // not far enough yet
  }
  // Reached only after an action; the early return above leaves the touch open, so a later move
  // can still pass a threshold.
  flickDone = true;
}

void SCENEOption::onTouchEnded(const engine::Touch&) {
  // Asks the checkbox rather than the stored setting, so a change not yet saved can be tried out.
  // A drag that stayed below its lengths counts as a tap.
  if (!flickDone && cboxShake && cboxShake->isSelected()) {
    testAction("Jump");
    SoundBgm::getInstance()->playSoundGameJump(0);
  }
}

}  // namespace pawsprint
