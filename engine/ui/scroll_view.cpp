/*
 * Scrolls by moving one child, the inner container, beneath the view's clip. Drags, jumps and
 * resizes all end in placeInner, which holds each offset between lowestOffset and 0 so that no gap
 * opens at an edge. With y pointing up, an offset of 0 shows the bottom edge and the lowest y
 * shows the top.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollView::ScrollView() : inner_(Widget::create()) {
  setTouchEnabled(true);
  setClippingEnabled(true);
  addChild(inner_);
}

std::shared_ptr<ScrollView> ScrollView::create(Size size) {
  auto view = std::make_shared<ScrollView>();
  view->setContentSize(size);
  view->jumpToTop();
  return view;
}

void ScrollView::setInnerContainerSize(Size size) {
  const Size view = getContentSize();
  const Size old = inner_->getContentSize();
  // Never smaller than the view, so the content can cover it on both axes.
  const Size fitted{std::max(size.width, view.width), std::max(size.height, view.height)};
  inner_->setContentSize(fitted);
  const Vec2 at = inner_->getPosition();
  // The top edge is y plus height, so y gives up what the height gains: at y -200, growing from
  // 300 to 500 gives -400.
  placeInner({at.x, at.y + old.height - fitted.height});
}

Vec2 ScrollView::lowestOffset() const {
  const Size view = getContentSize();
  const Size inner = inner_->getContentSize();
  // The cap at 0 keeps the lower bound from exceeding the upper one, which std::clamp in
  // placeInner requires.
  return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

void ScrollView::placeInner(Vec2 offset) {
  const Vec2 lowest = lowestOffset();
  const auto within = [](float value, float low) {
    // std::clamp would let NaN through, so a non-finite offset falls back to 0.
    return std::isfinite(value) ? std::clamp(value, low, 0.0f) : 0.0f;
  };
  inner_->setPosition(within(offset.x, lowest.x), within(offset.y, lowest.y));
}

void ScrollView::jumpToTop() {
  placeInner({inner_->getPositionX(), lowestOffset().y});
}

void ScrollView::jumpToBottom() {
  placeInner({inner_->getPositionX(), 0});
}

void ScrollView::jumpToLeft() {
  placeInner({0, inner_->getPositionY()});
}

void ScrollView::jumpToRight() {
  placeInner({lowestOffset().x, inner_->getPositionY()});
}

void ScrollView::jumpToPercentVertical(float percent) {
  const float fraction = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  // Inverted because percent counts from the top: with a lowest y of -400, 25 percent gives -300.
  placeInner({inner_->getPositionX(), lowestOffset().y * (1 - fraction)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  const float fraction = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  placeInner({lowestOffset().x * fraction, inner_->getPositionY()});
}

void ScrollView::scrollBy(Vec2 delta) {
  // Direction limits only this method; the jumps move their axis whatever it is.
  const bool vertical = direction_ != ScrollDirection::Horizontal;
  const bool horizontal = direction_ != ScrollDirection::Vertical;
  const Vec2 at = inner_->getPosition();
  placeInner({at.x + (horizontal ? delta.x : 0), at.y + (vertical ? delta.y : 0)});
}

void ScrollView::onDragged(const Touch& touch) {
  // In the view's own units, so a scaled view scrolls exactly under the finger.
  scrollBy(convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previousLocation));
}

void ScrollView::onContentSizeChanged() {
  Panel::onContentSizeChanged();
  if (inner_) {
    // Passing the current size fits the container to the new view: it grows with the view but does
    // not shrink back with it.
    setInnerContainerSize(inner_->getContentSize());
  }
}

}  // namespace engine
