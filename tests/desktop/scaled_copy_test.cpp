// A picture drawn at a fractional scale and moved by fractions of a pixel snaps to a whole size
// one pixel wider at some positions than at others: the software renderer holds the picture once,
// at the size the view draws it (the unsnapped size rounded up), for all of them (a copy per
// snapped size held several copies of each full-screen background and grew a long session's
// memory), and every draw still fills its snapped rectangle exactly.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "desktop/headless.h"
#include "engine/core/files.h"
#include "engine/platform/view.h"
#include "engine/render/picture_cache.h"
#include "engine/render/software_renderer.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "sdl/sdl_handles.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kPictureSize = 101;              // pixels; 63.125 on the canvas at 0.625
constexpr Uint32 kPictureColour = 0xffd02030;  // opaque ARGB
constexpr float kScale = 1280.0f / 2048.0f;    // the no-border fit of the design area

class ScaledCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    const sdl::SurfaceHandle surface{SDL_CreateRGBSurfaceWithFormat(0, kPictureSize, kPictureSize,
                                                                    32, SDL_PIXELFORMAT_ARGB8888)};
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface.get(), nullptr, kPictureColour);
    ASSERT_EQ(IMG_SavePNG(surface.get(), folder.file("block.png").c_str()), 0);
    engine::setDataDirectory(folder.path().string());

    engine::Director& director = engine::Director::instance();
    director.reset();
    engine::PictureCache::instance().clear();
    director.setView(std::make_unique<engine::View>("test", engine::Size{1280, 720}));
    director.getView()->setDesignResolution(engine::kDesignSize,
                                            engine::ResolutionPolicy::NoBorder);
    canvas = desktop::OffscreenCanvas::create(1280, 720);
    ASSERT_NE(canvas, nullptr);
    auto scene = engine::Scene::create();
    auto sprite = engine::Sprite::create("data/block.png");
    sprite->setAnchorPoint({0, 0});
    block = sprite.get();
    scene->addChild(std::move(sprite));
    director.runWithScene(std::move(scene));
  }
  void TearDown() override {
    engine::Director::instance().reset();
    engine::PictureCache::instance().clear();
  }

  void draw() { canvas->renderer().drawScene(*engine::Director::instance().getView()); }

  /// Whether the canvas pixel at column `x` of row `y` shows the picture.
  bool shows(int x, int y) const {
    const SDL_Surface& surface = canvas->surface();
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<const unsigned char*>(surface.pixels) + y * surface.pitch + 4 * x,
                sizeof value);
    return value == kPictureColour;
  }

  testing_support::TempFolder folder;
  std::unique_ptr<desktop::OffscreenCanvas> canvas;
  engine::Sprite* block = nullptr;
};

TEST_F(ScaledCopyTest, OneCopyAtTheDrawnSizeServesEverySnappedSizeAndFillsItsRectangle) {
  int narrower = 0;
  int wider = 0;
  const int row = 560;  // inside the picture: design y 400 to 501 lands on rows 527 to 590
  for (int step = 0; step < 32; ++step) {
    // A sixteenth of a design unit a step: the left edge crosses a pixel's middle now and then.
    const float x = 160 + static_cast<float>(step) / 16.0f;
    block->setPosition(x, 400);
    draw();
    const float left = x * kScale;
    const auto first = static_cast<int>(std::lround(left));
    const auto end = static_cast<int>(std::lround(left + kPictureSize * kScale));
    (end - first == 63 ? narrower : wider) += 1;
    SCOPED_TRACE(testing::Message() << "at x " << x << ", columns " << first << " to " << end);
    EXPECT_FALSE(shows(first - 1, row));
    EXPECT_TRUE(shows(first, row));
    EXPECT_TRUE(shows(end - 1, row));
    EXPECT_FALSE(shows(end, row));
  }
  ASSERT_GT(narrower, 0);
  ASSERT_GT(wider, 0);
  EXPECT_EQ(canvas->renderer().decodedPictureCount(), 1);
  constexpr auto kHeldSize = static_cast<std::size_t>(64);  // 63.125 pixels rounded up
  EXPECT_EQ(engine::SoftwareRenderer::heldBytes(*block->getPicture()), kHeldSize * kHeldSize * 4);
}

}  // namespace
