// The showcase drawn headless at a given size, read back pixel by pixel: the same view, renderer
// and scene the program uses, without a window.
#pragma once

#include <memory>
#include <string_view>

#include "desktop/headless.h"
#include "desktop/showcase.h"
#include "engine/core/geometry.h"
#include "engine/platform/view.h"
#include "engine/scene/node.h"
#include "tests/support/temp_folder.h"

namespace desktop_testing {

/// Colours compare with this much room per channel: blending rounds differently by a step or two.
inline constexpr int kColourTolerance = 2;

/// True when every channel of the two colours is within kColourTolerance.
bool nearColour(engine::Color4 actual, engine::Color4 expected);

class ShowcaseFrame {
 public:
  /// Starts the showcase on a `width` x `height` canvas and draws its first frame.
  ShowcaseFrame(int width, int height);
  ~ShowcaseFrame();
  ShowcaseFrame(const ShowcaseFrame&) = delete;
  ShowcaseFrame& operator=(const ShowcaseFrame&) = delete;

  /// Draws the running scene again (after frames were run, say).
  void redraw();
  /// The colour of the canvas pixel at column `x`, row `y` (row 0 at the top).
  engine::Color4 pixel(int x, int y) const;
  /// The colour where design point `point` lands.
  engine::Color4 at(engine::Vec2 point) const;
  /// The colour where the point `local` of `node`'s content (in its own units) lands.
  engine::Color4 atNodePoint(const engine::Node& node, engine::Vec2 local) const;
  /// The first node of that name in the running scene; fails the test when there is none.
  const engine::Node& node(std::string_view name) const;

  const engine::View& view() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  testing_support::TempFolder data_;
  // Kept for the whole frame: background and foreground go to the application of the process.
  desktop::ShowcaseApplication application_;
  std::unique_ptr<desktop::OffscreenCanvas> canvas_;
  int width_;
  int height_;
};

}  // namespace desktop_testing
