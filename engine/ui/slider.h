// A slider: a bar picture, a progress picture drawn over it from its left edge and cut at the
// percent of its width, and a ball centred at that x on the bar's vertical middle. Dragging sets
// the percent (0-100) from the touch's x, also beyond the ends, and calls the percent callback on
// every change. Its size is the bar picture's.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/ui/widget.h"

namespace engine {

class Slider : public Widget {
 public:
  /// Called after the percent changed under the finger (not after setPercent).
  using PercentCallback = std::function<void(Slider* sender, int percent)>;

  Slider();
  /// A touch-enabled slider at 0 percent.
  static std::shared_ptr<Slider> create(std::string_view bar, std::string_view progress,
                                        std::string_view ball);

  /// Loads the three pictures and takes the bar's size.
  void loadTextures(std::string_view bar, std::string_view progress, std::string_view ball);

  /// Sets the percent, clamped to 0-100, without calling the callback.
  void setPercent(int percent);
  /// The percent, 0-100.
  int getPercent() const { return percent_; }

  /// Sets the percent callback (replacing an earlier one).
  void addPercentChangedListener(PercentCallback callback) { onChange_ = std::move(callback); }

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;
  bool followsTouchOutside() const override { return true; }
  void onPressed(const Touch& touch) override { followFinger(touch); }
  void onDragged(const Touch& touch) override { followFinger(touch); }

 private:
  void followFinger(const Touch& touch);

  std::shared_ptr<const Picture> bar_;
  std::shared_ptr<const Picture> progress_;
  std::shared_ptr<const Picture> ball_;
  PercentCallback onChange_;
  int percent_ = 0;
};

}  // namespace engine
