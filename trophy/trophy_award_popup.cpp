/*
 * Builds a trophy's popup and moves it, either straight in a layer or in turn inside a clipping
 * band. The caller adds the popup to its parent and then starts the slide; in a band the delay
 * comes from bookTurn, which also puts off the band's removal. Popups, and a band with a booked
 * turn, remove themselves at the end of their action sequences.
 */
#include "trophy/trophy_award_popup.h"

#include <string>

#include "core/common.h"
#include "core/widget_util.h"
#include "engine/action/actions.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "trophy/trophy_pictures.h"

namespace pawsprint {
namespace {

// A popup's whole time on screen, and how long its band outlasts the last one.
constexpr double kTrophyGetShownSeconds = 2 * kTrophyGetSlideSeconds + kTrophyGetStaySeconds;
constexpr double kBandLingerSeconds = 0.1;

}  // namespace

std::shared_ptr<engine::Widget> makeTrophyGetPopup(int id) {
  std::shared_ptr<engine::Widget> popup = engine::loadLayout("data/pic/UITrophyGet.json");
  engine::Widget* plate = WidgetUtil::getChildByNameRecursion(popup.get(), "layerTrophyGet");
  if (!plate) {
    return popup;  // a broken layout still slides, only empty
  }
  if (auto* fish = plate->getChildByName<engine::DigitLabel>("dlabFish")) {
    fish->setString(std::to_string(Common::getTropyFishBonus(id)));
  }
  auto name = engine::Sprite::create(trophyPicturePath(TrophyPicture::NamePlate, id));
  // The placeholder's geometry is read before it is removed; the sprite then takes over its name.
  // Without a placeholder the sprite is still added, at its default position.
  if (engine::Node* placeholder = plate->getChildByName("imgExpTrophy")) {
    name->setAnchorPoint(placeholder->getAnchorPoint());
    name->setPosition(placeholder->getPosition());
    name->setScale(placeholder->getScaleX(), placeholder->getScaleY());
    plate->removeChild(placeholder, true);
  }
  plate->addChild(std::move(name), 0, "imgExpTrophy");
  return popup;
}

TrophyGetBand& TrophyGetBand::in(engine::Node& layer, int zOrder, const TrophyGetBandPlace& place) {
  // A band already there keeps its place, scale and z-order: the arguments count only when one is
  // made.
  if (auto* band = dynamic_cast<TrophyGetBand*>(layer.getChildByName("trophyGetBand"))) {
    return *band;
  }
  // The band is as big as one popup root, scaled like the popups.
  const std::shared_ptr<engine::Widget> sample = engine::loadLayout("data/pic/UITrophyGet.json");
  auto band = std::make_shared<TrophyGetBand>();
  band->setName("trophyGetBand");
  band->setAnchorPoint({0, 0});
  band->setContentSize(sample->getContentSize());
  band->setPosition(place.origin);
  band->setScale(place.scale, place.scale);
  band->setClippingEnabled(true);
  band->setTouchEnabled(false);
  TrophyGetBand& shown = *band;
  layer.addChild(std::move(band), zOrder);
  return shown;
}

double TrophyGetBand::bookTurn() {
  const double now = engine::Director::instance().totalTime();
  // Two turns booked at time 10 on a new band get delays 0 and 3, and leave freeAt_ at 16.
  const double delay = freeAt_ > now ? freeAt_ - now : 0.0;
  freeAt_ = now + delay + kTrophyGetBandTurnSeconds;
  // The band goes once its last popup has gone, so that it holds nothing between awards.
  stopAllActions();
  // Counted from the newest booking: with a delay of 3 the band goes after 6.6 seconds. The first
  // booking's timer, left running, would remove it after 3.6, just as the second popup slides in.
  runAction(engine::sequence(engine::delay(delay + kTrophyGetShownSeconds + kBandLingerSeconds),
                             engine::removeSelf()));
  return delay;
}

void runTrophyGetSlide(engine::Node& popup, double delaySeconds, int y) {
  const float hidden = -popup.getContentSize().width;
  const auto fy = static_cast<float>(y);
  // Placed before the delay starts, so that a waiting popup is already out of view.
  popup.setPosition(hidden, fy);
  popup.runAction(
      engine::sequence(engine::delay(delaySeconds),
                       engine::easeSineOut(engine::moveTo(kTrophyGetSlideSeconds, {0, fy})),
                       engine::delay(kTrophyGetStaySeconds),
                       engine::easeSineOut(engine::moveTo(kTrophyGetSlideSeconds, {hidden, fy})),
                       engine::removeSelf()));
}

}  // namespace pawsprint
