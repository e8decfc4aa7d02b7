// A reduced picture set (the web build's half-resolution pictures with their table of design
// sizes) draws as the full set does: the game measures the same design sizes, and the SDL renderer
// stretches the smaller textures over them, for whole pictures and for parts of a sheet that start
// between two of the smaller texture's pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/files.h"
#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_renderer.h"
#include "tests/support/temp_folder.h"

namespace {

// A sheet of four colour bands, each `band` pixels wide and the sheet's full height.
constexpr Uint32 kBands[4] = {0xffd02030, 0xff20a040, 0xff2040d0, 0xfff0c020};
constexpr int kOutput = 64;

void saveSheet(const std::string& path, int band, int height) {
  const sdl::SurfaceHandle sheet{
      SDL_CreateRGBSurfaceWithFormat(0, 4 * band, height, 32, SDL_PIXELFORMAT_ARGB8888)};
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 4; ++i) {
    const SDL_Rect area{i * band, 0, band, height};
    SDL_FillRect(sheet.get(), &area, kBands[i]);
  }
  ASSERT_EQ(IMG_SavePNG(sheet.get(), path.c_str()), 0);
}

struct Drawn {
  engine::Size designSize;
  std::vector<Uint32> pixels;
};

// Draws, at one pixel per design unit, the whole sheet of the data folder `folder` and three parts
// of it: one on whole pixels of either set, and two that start and end between two pixels of the
// half set, one of them turned half a turn.
Drawn drawFrom(const testing_support::TempFolder& folder) {
  engine::setDataDirectory(folder.path().string());
  engine::PictureCache::instance().clear();
  const auto picture = engine::PictureCache::instance().load("data/pic/sheet.png");
  EXPECT_NE(picture, nullptr);
  if (!picture) return {};

  const sdl::SurfaceHandle output{
      SDL_CreateRGBSurfaceWithFormat(0, kOutput, kOutput, 32, SDL_PIXELFORMAT_ARGB8888)};
  sdl::SdlRenderer renderer{sdl::RendererHandle{SDL_CreateSoftwareRenderer(output.get())}};
  engine::View view("test", {kOutput, kOutput});
  view.setDesignResolution({kOutput, kOutput}, engine::ResolutionPolicy::NoBorder);

  engine::DrawList list;
  const auto add = [&](engine::Rect source, float x, float y, bool turned) {
    engine::DrawCommand command;
    command.picture = picture.get();
    command.source = source;
    command.size = source.size;
    command.transform.tx = x;
    command.transform.ty = y;
    if (turned) {  // half a turn about the rectangle's far corner
      command.transform.a = -1;
      command.transform.d = -1;
      command.transform.tx += source.size.width;
      command.transform.ty += source.size.height;
    }
    command.color = {255, 255, 255, 255};
    list.add(command);
  };
  add({0, 0, 16, 8}, 0, 0, false);
  add({4, 0, 8, 8}, 0, 16, false);
  add({2, 2, 6, 6}, 16, 16, false);
  add({6, 2, 6, 4}, 32, 16, true);
  renderer.draw(list, view);
  SDL_RenderPresent(renderer.get());

  Drawn drawn{picture->size(), std::vector<Uint32>(kOutput * kOutput)};
  for (int y = 0; y < kOutput; ++y) {
    std::memcpy(&drawn.pixels[static_cast<std::size_t>(y * kOutput)],
                static_cast<const unsigned char*>(output->pixels) + y * output->pitch,
                kOutput * sizeof(Uint32));
  }
  return drawn;
}

TEST(ReducedPictures, AHalfResolutionSetMeasuresAndDrawsAsTheFullSet) {
  testing_support::TempFolder full{"pawsprint-full-set"};
  testing_support::TempFolder half{"pawsprint-half-set"};
  std::filesystem::create_directories(full.path() / "pic");
  std::filesystem::create_directories(half.path() / "pic");
  saveSheet((full.path() / "pic" / "sheet.png").string(), 4, 8);
  saveSheet((half.path() / "pic" / "sheet.png").string(), 2, 4);
  std::ofstream(half.path() / "picture-sizes.tsv") << "pic/sheet.png\t16\t8\n";

  const Drawn fromFull = drawFrom(full);
  const Drawn fromHalf = drawFrom(half);
  engine::PictureCache::instance().clear();
  EXPECT_EQ(fromFull.designSize, (engine::Size{16, 8}));
  EXPECT_EQ(fromHalf.designSize, (engine::Size{16, 8}));
  ASSERT_EQ(fromHalf.pixels.size(), fromFull.pixels.size());
  int differing = 0;
  int coloured = 0;
  for (std::size_t i = 0; i < fromFull.pixels.size(); ++i) {
    differing += fromHalf.pixels[i] != fromFull.pixels[i];
    coloured += fromFull.pixels[i] != 0xff000000;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(coloured, 16 * 8 + 8 * 8 + 6 * 6 + 6 * 4);  // every part drawn
}

}  // namespace
