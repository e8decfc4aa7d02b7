/*
 * Places the parts that screens share, two frame bands and two sweeping curtains, and hands over
 * to the next scene. Positions and timings are the same for every screen; only the z-order and tag
 * come from its entry in the screen table. A moving curtain gets its action before it is added to
 * the layer, and then stays at its end position until the matching remove function finds it by
 * tag. Nothing is remembered here between calls.
 */
#include "app/screen_transitions.h"

#include "engine/action/actions.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

namespace pawsprint {
namespace {

constexpr const char* kFramePicture = "data/pic/picCommon/Frame.png";
constexpr const char* kOpeningCurtainPicture = "data/pic/picCommon/pushViewAnimeEnd.png";
constexpr const char* kClosingCurtainPicture = "data/pic/picCommon/pushViewAnimeStart.png";

// The curtain pictures cover the whole width centred at these x positions.
constexpr engine::Vec2 kOpeningCurtainStart{1250, 768};
// Both curtains travel 2500 units to the left in the same time, 1250 to -1250 and 3298 to 798, so
// they sweep at one speed.
constexpr engine::Vec2 kOpeningCurtainEnd{-1250, 768};
constexpr engine::Vec2 kClosingCurtainStart{3298, 768};
constexpr engine::Vec2 kClosingCurtainEnd{798, 768};

}  // namespace

void keepContentBandOnScreen(engine::View& view, engine::ScreenBorder& border) {
  view.setKeptSize(kContentBandSize);
  border.setPicture(engine::PictureCache::instance().load(kFramePicture));
}

// The bands are 192 high and centred on their positions, so the top one begins at 1440 - 96 = 1344
// and the bottom one ends at 96 + 96 = 192, which leaves the 1152 of the content band between
// them. The returned pointers do not own the bands: the layer does.
std::pair<engine::Node*, engine::Node*> addFrameBands(engine::Node& screenLayer, Screen screen) {
  const ScreenElements& elements = elementsOf(screen);
  auto top = engine::Sprite::create(kFramePicture);
  top->setPosition(1024, 1440);
  auto bottom = engine::Sprite::create(kFramePicture);
  bottom->setPosition(1024, 96);
  bottom->setRotation(180);
  engine::Node* topRaw = top.get();
  engine::Node* bottomRaw = bottom.get();
  screenLayer.addChild(std::move(top), elements.topBand.z, elements.topBand.tag);
  screenLayer.addChild(std::move(bottom), elements.bottomBand.z, elements.bottomBand.tag);
  return {topRaw, bottomRaw};
}

void runOpeningCurtain(engine::Node& screenLayer, Screen screen,
                       std::function<void()> animendPushViewEnd) {
  const Slot slot = elementsOf(screen).openingCurtain;
  auto curtain = engine::Sprite::create(kOpeningCurtainPicture);
  curtain->setPosition(kOpeningCurtainStart);
  curtain->runAction(engine::sequence(engine::moveTo(kCurtainMoveSeconds, kOpeningCurtainEnd),
                                      engine::call(std::move(animendPushViewEnd))));
  screenLayer.addChild(std::move(curtain), slot.z, slot.tag);
}

void removeOpeningCurtain(engine::Node& screenLayer, Screen screen) {
  screenLayer.removeChildByTag(elementsOf(screen).openingCurtain.tag, true);
}

void runClosingCurtain(engine::Node& screenLayer, Screen screen,
                       std::function<void()> animendPushViewStart) {
  const Slot slot = elementsOf(screen).closingCurtain;
  auto curtain = engine::Sprite::create(kClosingCurtainPicture);
  curtain->setPosition(kClosingCurtainStart);
  curtain->runAction(engine::sequence(engine::moveTo(kCurtainMoveSeconds, kClosingCurtainEnd),
                                      engine::delay(kCurtainHoldSeconds),
                                      engine::call(std::move(animendPushViewStart))));
  screenLayer.addChild(std::move(curtain), slot.z, slot.tag);
}

void removeClosingCurtain(engine::Node& screenLayer, Screen screen) {
  screenLayer.removeChildByTag(elementsOf(screen).closingCurtain.tag, true);
}

// Takes the closing curtain's slot and end position, so removeClosingCurtain removes this one as
// well.
void addClosedCurtain(engine::Node& screenLayer, Screen screen) {
  const Slot slot = elementsOf(screen).closingCurtain;
  auto curtain = engine::Sprite::create(kClosingCurtainPicture);
  curtain->setPosition(kClosingCurtainEnd);
  screenLayer.addChild(std::move(curtain), slot.z, slot.tag);
}

void replaceScreen(std::shared_ptr<engine::Scene> next) {
  engine::Director::instance().replaceScene(std::move(next));
}

}  // namespace pawsprint
