/*
 * Runs the curtain and frame band helpers on a bare layer in a running scene. A curtain reports
 * its end through a callback that sets a local flag, and the fixture steps the game until it sees
 * that flag, so durations are checked as frame counts. The curtain tests walk kScreenElements and
 * skip the screens without the curtain they look at.
 */
#include "app/screen_transitions.h"

#include <gtest/gtest.h>

#include "engine/scene/director.h"
#include "tests/support/game_harness.h"

namespace {

using pawsprint::Screen;

class ScreenTransitionsTest : public testing_support::GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    engine::Scene& scene = runScene();
    auto created = engine::Layer::create();
    // The raw pointer has to be taken before the move below, which hands the layer over to the
    // scene.
    layer = created.get();
    scene.addChild(std::move(created));
  }

  // Returns the frame, counted from 1, after which the flag was first seen set. It gives up with
  // -1 after 600 frames, so a callback that never comes fails the test instead of hanging it.
  int framesUntil(const bool& flag) {
    for (int frame = 1; frame <= 600; ++frame) {
      frames(1);
      if (flag) {
        return frame;
      }
    }
    return -1;
  }

  engine::Layer* layer = nullptr;
};

TEST_F(ScreenTransitionsTest, EveryScreenCurtainPairTakesItsTimeAtItsOwnZAndTag) {
  for (const pawsprint::ScreenElements& elements : pawsprint::kScreenElements) {
    if (!elements.closingCurtain.exists()) {
      continue;
    }
    SCOPED_TRACE(std::string(elements.className));
    bool covered = false;
    pawsprint::runClosingCurtain(*layer, elements.screen, [&] { covered = true; });
    const engine::Node* closing = layer->getChildByTag(elements.closingCurtain.tag);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->getLocalZOrder(), elements.closingCurtain.z);
    // At 60 frames a second, 0.6 s is 36 frames.
    EXPECT_EQ(framesUntil(covered), 36);  // 0.3 s slide + 0.3 s wait
    EXPECT_EQ(closing->getPositionX(), 798);
    pawsprint::removeClosingCurtain(*layer, elements.screen);

    bool cleared = false;
    pawsprint::runOpeningCurtain(*layer, elements.screen, [&] { cleared = true; });
    EXPECT_EQ(layer->getChildByTag(elements.openingCurtain.tag)->getLocalZOrder(),
              elements.openingCurtain.z);
    EXPECT_EQ(framesUntil(cleared), 18);
    pawsprint::removeOpeningCurtain(*layer, elements.screen);
    frames(1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
  }
}

TEST_F(ScreenTransitionsTest, CurtainsPassBeneathTheFrameBands) {
  for (const pawsprint::ScreenElements& elements : pawsprint::kScreenElements) {
    if (!elements.openingCurtain.exists()) {
      continue;
    }
    SCOPED_TRACE(std::string(elements.className));
    const int lowestBand = std::min(elements.topBand.z, elements.bottomBand.z);
    EXPECT_LT(elements.openingCurtain.z, lowestBand);
    EXPECT_LT(elements.closingCurtain.z, lowestBand);
  }
}

TEST_F(ScreenTransitionsTest, FrameBandsSitAboveAndBelowTheContentBand) {
  const auto [top, bottom] = pawsprint::addFrameBands(*layer, Screen::Game);
  EXPECT_EQ(top->getTag(), 31);
  EXPECT_EQ(bottom->getTag(), 32);
  // The bands leave 1344 - 192 = 1152 units of height between them.
  EXPECT_EQ(top->getBoundingBox().minY(), 1344);
  EXPECT_EQ(bottom->getBoundingBox().maxY(), 192);
  EXPECT_EQ(bottom->getRotation(), 180);
}

}  // namespace
