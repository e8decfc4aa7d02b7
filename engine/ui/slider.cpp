/*
 * Turns the x of a touch into a whole percent and draws the progress and ball from it. Presses and
 * drags both go through followFinger, the one place that calls the callback; setPercent stores its
 * value silently. Since draw works everything out from percent_ each time, no picture position has
 * to be kept in step.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/picture_command.h"

namespace engine {

Slider::Slider() {
  setTouchEnabled(true);
}

std::shared_ptr<Slider> Slider::create(std::string_view bar, std::string_view progress,
                                       std::string_view ball) {
  auto slider = std::make_shared<Slider>();
  slider->loadTextures(bar, progress, ball);
  return slider;
}

void Slider::loadTextures(std::string_view bar, std::string_view progress, std::string_view ball) {
  bar_ = loadWidgetPicture(bar);
  progress_ = loadWidgetPicture(progress);
  ball_ = loadWidgetPicture(ball);
  // Without a bar picture the size is zero, and followFinger then ignores touches.
  setContentSize(bar_ ? bar_->size() : Size{});
}

void Slider::setPercent(int percent) {
  percent_ = std::clamp(percent, 0, 100);
}

void Slider::followFinger(const Touch& touch) {
  const float width = getContentSize().width;
  if (width <= 0) {
    return;
  }
  const float x = convertToNodeSpace(touch.location).x;
  // Clamp before converting: a finger far off (or a squashed slider) must not overflow the int.
  const float fraction = std::isfinite(x) ? std::clamp(x / width, 0.0f, 1.0f) : 0.0f;
  // Rounds to the nearest percent: x 200 on a width of 300 gives 67.
  const int percent = static_cast<int>(std::lround(fraction * 100.0f));
  // A drag that stays within the same percent does not call the callback again.
  if (percent != percent_) {
    percent_ = percent;
    if (onChange_) {
      // Called through a copy, because the callback may replace onChange_ while it runs. percent_
      // is already stored, so getPercent agrees with the argument.
      const PercentCallback callback = onChange_;
      callback(this, percent_);
    }
  }
}

void Slider::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  const Size size = getContentSize();
  const float fraction = static_cast<float>(percent_) / 100.0f;
  if (bar_) {
    addPicture(list, *bar_, wholePicture(*bar_), Rect{0, 0, size.width, size.height}, toWorld,
               getColor(), opacity);
  }
  if (progress_) {
    const Size whole = progress_->size();
    // Source and target get the same width, so the picture is cut rather than squeezed: 40 percent
    // of 200 shows the left 80.
    const float shown = whole.width * fraction;
    addPicture(list, *progress_, Rect{0, 0, shown, whole.height},
               Rect{0, (size.height - whole.height) / 2, shown, whole.height}, toWorld, getColor(),
               opacity);
  }
  if (ball_) {
    const Size ball = ball_->size();
    // The ball's centre runs from edge to edge, so at either end half of it lies outside the bar.
    addPicture(list, *ball_, wholePicture(*ball_),
               Rect{size.width * fraction - ball.width / 2, (size.height - ball.height) / 2,
                    ball.width, ball.height},
               toWorld, getColor(), opacity);
  }
}

}  // namespace engine
