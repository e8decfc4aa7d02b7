// The test harness: a headless engine with a fresh director, in-memory services and scripted
// randomness, stepped by hand at 1/60 s, touched through the real dispatcher. Strict mode fails a
// test on any file or widget the engine could not find.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/host/host_services.h"
#include "engine/scene/scene.h"
#include "engine/store/memory_store.h"

namespace testing_support {

/// One frame at 60 frames a second.
inline constexpr double kFrame = 1.0 / 60.0;

class HeadlessApp : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs as many 1/60 s frames as fit in `seconds` (rounded to the nearest frame).
  void advance(double seconds);
  /// Runs exactly `count` frames.
  void frames(int count);
  /// Runs frames until `done` or `seconds` have passed; returns the seconds it took (or -1).
  double runUntil(const std::function<bool()>& done, double seconds);

  /// A fresh scene made running at once; its layer-like content goes into it.
  engine::Scene& runScene();

  // Touches in design units, through the director's dispatcher.
  void touchDown(engine::Vec2 point, int id = 0);
  void touchMove(engine::Vec2 point, int id = 0);
  void touchUp(engine::Vec2 point, int id = 0);
  void touchCancel(engine::Vec2 point, int id = 0);
  /// Down and up at one point, one frame apart.
  void tap(engine::Vec2 point, int id = 0);
  /// Down at `from`, moves to `to` in `steps` frames, up at `to`.
  void flick(engine::Vec2 from, engine::Vec2 to, int steps = 4, int id = 0);

  /// Values the next random draws return, in order.
  void scriptRandom(std::vector<std::uint32_t> values);

  /// Installs `services` in place of the ones installed now (at first: `store`, no audio, no
  /// bridge), as a host does.
  void lendServices(engine::HostServices::Lent services);

  /// Turns the check for missing files and widgets off for a test that provokes them.
  void allowMissingAssets() { strict_ = false; }

  engine::MemoryStore store;

 private:
  bool strict_ = true;
  std::optional<engine::HostServices> services_;
};

}  // namespace testing_support
