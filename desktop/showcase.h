// The engine's showcase: one scene that shows what the renderer and input can do, at known
// places, so that screenshots of it can be checked pixel by pixel. Until the game starts itself
// it is the scene the program opens. It draws its own pictures, so it needs no generated data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/platform/application.h"
#include "engine/scene/scene.h"

namespace desktop {

/// Where the showcase puts things and which colours they have, in design units: the tests
/// read the screenshots at these points.
namespace showcase_layout {
inline constexpr engine::Color4 kBackground{40, 44, 52, 255};
inline constexpr engine::Color4 kFrameBand{255, 0, 255, 255};  // y < 192 and y > 1344
inline constexpr engine::Color4 kBandEdge{0, 255, 255, 255};   // the 8 units inside each band edge
inline constexpr float kBandBottom = 192;
inline constexpr float kBandTop = 1344;
inline constexpr float kBandEdgeDepth = 8;

// The quadrants picture: 64 x 64, red top-left, green top-right, blue bottom-left, yellow
// bottom-right.
inline constexpr engine::Color4 kRed{255, 0, 0, 255};
inline constexpr engine::Color4 kGreen{0, 255, 0, 255};
inline constexpr engine::Color4 kBlue{0, 0, 255, 255};
inline constexpr engine::Color4 kYellow{255, 255, 0, 255};
inline constexpr float kQuadrantsSize = 64;

/// Quadrants turned 90 degrees clockwise and scaled 3 times, centred here.
inline constexpr engine::Vec2 kRotatedCentre{300, 1000};
inline constexpr float kRotatedScale = 3;
/// Quadrants scaled 2 times, anchored at its bottom-left corner here.
inline constexpr engine::Vec2 kAnchoredCorner{600, 900};
inline constexpr float kAnchoredScale = 2;
/// Quadrants anchored at its top-right corner here.
inline constexpr engine::Vec2 kTopRightAnchored{1000, 1100};

/// A white square of 128 units at half opacity (128) over a black patch, centred here.
inline constexpr engine::Vec2 kFadedCentre{1300, 1000};
inline constexpr std::uint8_t kFadedOpacity = 128;
/// A white square of 96 units tinted orange, centred here.
inline constexpr engine::Vec2 kTintedCentre{1530, 1000};
inline constexpr engine::Color3 kTint{255, 128, 0};

/// A green patch of 220 units from here, under a fully transparent colour layer of 200 units
/// whose child (quadrants, centred 100 units into it) still shows.
inline constexpr engine::Vec2 kGreenPatchCorner{1640, 890};
inline constexpr engine::Vec2 kInvisibleLayerCorner{1650, 900};
/// A white patch under a blue colour layer of alpha 128, both 160 units from here.
inline constexpr engine::Vec2 kTranslucentCorner{1640, 560};
inline constexpr engine::Color4 kTranslucentBlue{0, 0, 255, 128};

/// Quadrants turned 30 degrees inside a parent stretched 2 times across: a sheared picture.
inline constexpr engine::Vec2 kShearedCentre{1000, 760};
/// Quadrants mirrored left to right.
inline constexpr engine::Vec2 kFlippedCentre{1250, 1200};
/// A two-bone armature waving, and additive particles rising.
inline constexpr engine::Vec2 kArmatureCentre{1750, 340};
inline constexpr engine::Vec2 kParticlesSource{1400, 260};

/// A scroll view (design units) onto a striped picture larger than itself.
inline constexpr engine::Rect kClip{200, 320, 400, 300};
inline constexpr engine::Color4 kStripeLight{240, 240, 240, 255};
inline constexpr engine::Color4 kStripeDark{200, 60, 60, 255};
inline constexpr float kStripeHeight = 32;
}  // namespace showcase_layout

/// Writes the showcase's pictures under `dataDirectory`/showcase/; false (and a log line) on
/// failure.
bool writeShowcasePictures(const std::string& dataDirectory);

/// The showcase scene; its pictures must be in the data folder (writeShowcasePictures).
std::shared_ptr<engine::Scene> createShowcaseScene();

/// The application object while the game has none: fits the design area, runs the showcase,
/// stops the frame loop and the music in the background.
class ShowcaseApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace desktop
