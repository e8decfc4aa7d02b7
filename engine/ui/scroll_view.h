// A clipping view onto a larger inner container. Content belongs to the inner container
// (getInnerContainer()->addChild), placed from its bottom-left corner. Dragging moves the inner
// container along the view's directions, never past its edges; there is no inertia, so a scroll
// ends with the finger. A new view shows the inner container's top-left corner.
#pragma once

#include <memory>

#include "engine/ui/panel.h"

namespace engine {

enum class ScrollDirection { Vertical, Horizontal, Both };

class ScrollView : public Panel {
 public:
  ScrollView();
  /// A touch-enabled, clipping, vertical view of `size` design units.
  static std::shared_ptr<ScrollView> create(Size size = {});

  /// The container that holds the scrolled content.
  Widget* getInnerContainer() const { return inner_.get(); }
  /// Resizes the inner container (never smaller than the view), keeping its top edge in place.
  void setInnerContainerSize(Size size);
  /// The inner container's size, design units.
  Size getInnerContainerSize() const { return inner_->getContentSize(); }

  /// The axes a drag scrolls (vertical by default).
  void setDirection(ScrollDirection direction) { direction_ = direction; }
  /// The axes a drag scrolls.
  ScrollDirection getDirection() const { return direction_; }

  /// Shows the top (first rows), bottom, left or right edge of the inner container.
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  /// 0 shows the top edge, 100 the bottom edge.
  void jumpToPercentVertical(float percent);
  /// 0 shows the left edge, 100 the right edge.
  void jumpToPercentHorizontal(float percent);

  /// Moves the inner container by `delta` (view units) along the scrolling directions, within
  /// its bounds.
  void scrollBy(Vec2 delta);

 protected:
  bool followsTouchOutside() const override { return true; }
  void onDragged(const Touch& touch) override;
  void onContentSizeChanged() override;

 private:
  /// The lowest x and y the inner container may take (its highest are 0).
  Vec2 lowestOffset() const;
  void placeInner(Vec2 offset);

  std::shared_ptr<Widget> inner_;
  ScrollDirection direction_ = ScrollDirection::Vertical;
};

}  // namespace engine
