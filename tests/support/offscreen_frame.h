// The running scene as the desktop's software renderer draws it at 1280 x 720, for the render
// tests: the frame's pixels, saved as a screenshot too when PAWSPRINT_SCREENSHOT_DIR names a
// folder (for the documentation), and the share of pixels two frames differ in.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "desktop/headless.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"

namespace testing_support {

/// The frame as it is now; saved as `fileName` in the screenshot folder unless it is empty.
/// Empty when no canvas can be made.
inline std::vector<unsigned char> drawOffscreen(const std::string& fileName) {
  constexpr int kWidth = 1280;
  constexpr int kHeight = 720;
  engine::Director::instance().setView(
      std::make_unique<engine::View>("test", engine::Size{kWidth, kHeight}));
  auto canvas = desktop::OffscreenCanvas::create(kWidth, kHeight);
  if (canvas == nullptr) {
    return {};
  }
  canvas->renderer().drawScene(*engine::Director::instance().getView());
  if (const char* folder = std::getenv("PAWSPRINT_SCREENSHOT_DIR"); folder && !fileName.empty()) {
    canvas->renderer().saveScreenshot(std::string(folder) + "/" + fileName);
  }
  const SDL_Surface& surface = canvas->surface();
  const auto* pixels = static_cast<const unsigned char*>(surface.pixels);
  return {pixels, pixels + static_cast<std::size_t>(surface.pitch) * kHeight};
}

/// Share of the 4-byte pixels that differ between two frames.
inline double changedShare(const std::vector<unsigned char>& a,
                           const std::vector<unsigned char>& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 4 <= a.size() && i + 4 <= b.size(); i += 4) {
    differing += std::memcmp(&a[i], &b[i], 4) != 0 ? 1 : 0;
  }
  return a.empty() ? 0 : static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

}  // namespace testing_support
