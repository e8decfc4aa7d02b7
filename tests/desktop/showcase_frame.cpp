/*
 * Runs the showcase application in the test process, draws it into an offscreen canvas and lets
 * tests read colours back. The constructor resets the shared director and picture cache, writes
 * the pictures to a temporary folder, points the data directory there, and only then launches the
 * application and draws. Lookups go from a node's own units to design points, then to window
 * coordinates and a canvas pixel. Pixels show the last draw, so a test that runs frames calls
 * redraw() before reading.
 */
#include "tests/desktop/showcase_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "desktop/showcase.h"
#include "engine/core/files.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "tests/support/surface_pixel.h"

namespace desktop_testing {
namespace {

// Depth first, a node before its children, so with duplicate names the first one on that walk
// wins.
const engine::Node* findByName(const engine::Node& node, std::string_view name) {
  if (node.getName() == name) {
    return &node;
  }
  for (const auto& child : node.getChildren()) {
    if (const engine::Node* found = findByName(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

bool nearColour(engine::Color4 actual, engine::Color4 expected) {
  const auto near = [](unsigned char a, unsigned char b) {
    return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= kColourTolerance;
  };
  return near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
         near(actual.a, expected.a);
}

ShowcaseFrame::ShowcaseFrame(int width, int height) : width_(width), height_(height) {
  engine::Director& director = engine::Director::instance();
  director.reset();
  engine::PictureCache::instance().clear();
  if (!desktop::writeShowcasePictures(data_.path())) {
    throw std::runtime_error("cannot write the showcase pictures");
  }
  engine::setDataDirectory(data_.path());
  canvas_ = desktop::OffscreenCanvas::create(width, height);
  if (!canvas_) {
    throw std::runtime_error("no offscreen canvas");
  }
  // The view has to be in place before the launch and the first draw, since redraw() dereferences
  // the director's view.
  director.setView(std::make_unique<engine::View>(
      "test", engine::Size{static_cast<float>(width), static_cast<float>(height)}));
  application_.applicationDidFinishLaunching();
  redraw();
}

ShowcaseFrame::~ShowcaseFrame() {
  engine::Director::instance().reset();
  engine::PictureCache::instance().clear();
  if (const char* data = std::getenv("PAWSPRINT_DATA")) {
    engine::setDataDirectory(data);
  }
}

void ShowcaseFrame::redraw() {
  canvas_->renderer().drawScene(view());
}

const engine::View& ShowcaseFrame::view() const {
  return *engine::Director::instance().getView();
}

engine::Color4 ShowcaseFrame::pixel(int x, int y) const {
  const SDL_Surface& surface = canvas_->surface();
  if (x < 0 || y < 0 || x >= surface.w || y >= surface.h) {
    // Marks the test as failed without ending it; the caller gets a value-initialised colour and
    // carries on.
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the canvas";
    return {};
  }
  return testing_support::surfacePixel(surface, x, y);
}

engine::Color4 ShowcaseFrame::at(engine::Vec2 point) const {
  const engine::Vec2 window = view().designToWindow(point);
  // floor, not a bare cast: -0.5 becomes -1 and is reported as off the canvas, where truncation
  // would read column 0.
  return pixel(static_cast<int>(std::floor(window.x)), static_cast<int>(std::floor(window.y)));
}

engine::Color4 ShowcaseFrame::atNodePoint(const engine::Node& node, engine::Vec2 local) const {
  return at(node.getNodeToWorldTransform().apply(local));
}

const engine::Node& ShowcaseFrame::node(std::string_view name) const {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  // Having no running scene is treated like having no such node: both end in the exception below.
  const engine::Node* found = scene ? findByName(*scene, name) : nullptr;
  if (!found) {
    throw std::runtime_error("the showcase has no node named " + std::string(name));
  }
  return *found;
}

}  // namespace desktop_testing
