/*
 * Runs the engine without a window for one test: SetUp installs services, a view and a fixed
 * random seed, and the test then moves time itself. Nothing advances between calls: advance(),
 * runUntil(), tap() and flick() all step through frames(), which drives the director's main loop
 * at a fixed 1/60 s. TearDown removes the services and, in strict mode, fails the test on lookups
 * that missed.
 */
#include "tests/support/headless_app.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"

namespace testing_support {

void HeadlessApp::SetUp() {
  lendServices({.store = store});
  engine::Director::instance().setView(std::make_unique<engine::View>("test", engine::kDesignSize));
  // Zeroed here, so the counts TearDown checks belong to this test alone.
  engine::Diagnostics::instance().reset();
  engine::clearScriptedRandom();
  engine::seedRandom(12345);
  if (const char* data = std::getenv("PAWSPRINT_DATA")) {
    engine::setDataDirectory(data);
  }
}

void HeadlessApp::TearDown() {
  services_.reset();
  engine::clearScriptedRandom();
  if (strict_) {
    const engine::Diagnostics& diagnostics = engine::Diagnostics::instance();
    EXPECT_EQ(diagnostics.missingFileCount() + diagnostics.missingWidgetCount(), 0u)
        << "the engine could not find:\n"
        << diagnostics.summary();
  }
}

void HeadlessApp::lendServices(engine::HostServices::Lent services) {
  services_.reset();  // the old ones out before the new ones go in
  services_.emplace(services);
}

void HeadlessApp::advance(double seconds) {
  // Rounded, not cut: 0.5 s gives 30 frames, 0.01 s (0.6 of a frame) gives 1, and 0.008 s gives
  // none.
  frames(static_cast<int>(std::lround(seconds / kFrame)));
}

void HeadlessApp::frames(int count) {
  for (int i = 0; i < count; ++i) {
    engine::Director::instance().mainLoop(kFrame);
  }
}

engine::Scene& HeadlessApp::runScene() {
  auto scene = engine::Scene::create();
  engine::Scene& running = *scene;
  engine::Director::instance().runWithScene(std::move(scene));
  return running;
}

void HeadlessApp::touchDown(engine::Vec2 point, int id) {
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Began, id, point);
}

void HeadlessApp::touchMove(engine::Vec2 point, int id) {
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Moved, id, point);
}

void HeadlessApp::touchUp(engine::Vec2 point, int id) {
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Ended, id, point);
}

void HeadlessApp::touchCancel(engine::Vec2 point, int id) {
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Cancelled, id, point);
}

double HeadlessApp::runUntil(const std::function<bool()>& done, double seconds) {
  // Cut to whole frames, unlike advance(): 0.99 s allows 59. Below one frame `done` is never asked
  // and the result is -1.
  const int limit = static_cast<int>(seconds * 60);
  for (int frame = 1; frame <= limit; ++frame) {
    // The frame comes before the question, so a condition that already holds still costs one frame
    // and returns 1/60.
    frames(1);
    if (done()) {
      return frame / 60.0;
    }
  }
  return -1;
}

void HeadlessApp::tap(engine::Vec2 point, int id) {
  touchDown(point, id);
  // No frame follows the release; a test that waits for its effects over time must step on itself.
  frames(1);
  touchUp(point, id);
}

void HeadlessApp::flick(engine::Vec2 from, engine::Vec2 to, int steps, int id) {
  touchDown(from, id);
  for (int i = 1; i <= steps; ++i) {
    frames(1);
    // With 4 steps the moves land at 25, 50, 75 and 100% of the way, so the last one is already at
    // `to`.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    touchMove(from + (to - from) * t, id);
  }
  touchUp(to, id);
}

void HeadlessApp::scriptRandom(std::vector<std::uint32_t> values) {
  engine::scriptRandom(std::move(values));
}

}  // namespace testing_support
