/*
 * Checks how a picture's size is found without decoding it: from the header of a PNG or JPEG, or
 * from a table of sizes beside the pictures. Headers made by hand stand in for image files, first
 * as plain strings and then as files in a temporary data folder. Sprites created from that folder
 * show that the cache loads a picture once, prefers the table's size to the file's, and copes with
 * a missing file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/render/image_size.h"
#include "engine/render/picture_cache.h"
#include "engine/render/picture_sizes.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_app.h"
#include "tests/support/png_header.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::pngHeader;

// SOI, an APP0 segment to skip, then a start-of-frame marker of the given kind.
std::string jpegHeader(unsigned char frameMarker, std::uint16_t width, std::uint16_t height) {
  std::string bytes = "\xFF\xD8";
  // The length is given because the bytes contain zeros, at which a plain literal would end. The
  // segment's own length, 0x0010, counts 16 bytes and not the two of the marker, which makes 18.
  bytes += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
  bytes += "\xFF";
  bytes += static_cast<char>(frameMarker);
  bytes += std::string("\x00\x11\x08", 3);
  // JPEG stores the height before the width, high byte first: 1152 is 0x0480, written as 04 80.
  bytes += static_cast<char>(height >> 8);
  bytes += static_cast<char>(height & 0xFF);
  bytes += static_cast<char>(width >> 8);
  bytes += static_cast<char>(width & 0xFF);
  bytes += std::string(9, '\0');
  return bytes;
}

TEST(ImageSize, ReadsPngAndJpegHeadersAndRejectsTheRest) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<engine::Size> size;
  };
  // The cuts fall before the sizes are complete. In a PNG the width ends at byte 20, so the height
  // is missing; 24 bytes of this JPEG end just before the sample precision and the two sizes.
  const Case cases[] = {
      {"png", pngHeader(740, 1152), engine::Size{740, 1152}},
      {"baseline jpeg", jpegHeader(0xC0, 2047, 1152), engine::Size{2047, 1152}},
      {"progressive jpeg", jpegHeader(0xC2, 16, 9), engine::Size{16, 9}},
      {"truncated png", pngHeader(10, 10).substr(0, 20), std::nullopt},
      {"png of width 0", pngHeader(0, 10), std::nullopt},
      {"truncated jpeg", jpegHeader(0xC0, 5, 5).substr(0, 24), std::nullopt},
      {"text", "hello, this is not a picture", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::readImageSize(c.bytes), c.size);
  }
}

// Only three of the ten lines count. A carriage return at the end and a last line without a line
// break are accepted; an empty line, a missing or non-positive number, text after a number or an
// empty path drops that line alone.
TEST(PictureSizes, ReadsPathsAndSizesAndLeavesOutWhatIsNotOne) {
  const engine::PictureSizes sizes = engine::readPictureSizes(
      "pic/a.png\t2048\t1152\n"
      "pic/en/b.png\t101\t7\r\n"
      "\n"
      "pic/no-height.png\t20\n"
      "pic/zero.png\t0\t5\n"
      "pic/negative.png\t-4\t5\n"
      "pic/words.png\twide\t5\n"
      "pic/trailing.png\t4\t5x\n"
      "\t4\t5\n"
      "pic/last.jpg\t3\t9");
  const engine::PictureSizes expected{
      {"pic/a.png", {2048, 1152}}, {"pic/en/b.png", {101, 7}}, {"pic/last.jpg", {3, 9}}};
  EXPECT_EQ(sizes, expected);
}

class PictureCacheTest : public testing_support::HeadlessApp {
 protected:
  // The folder is made before the files, since a stream does not create folders and would fail
  // without a word. Each stream is a temporary that closes at the end of its statement, so the
  // files are complete before a sprite reads them. Paths starting with "data/" then lead into this
  // folder.
  void SetUp() override {
    HeadlessApp::SetUp();
    const std::filesystem::path& folder = temp.path();
    std::filesystem::create_directories(folder / "pic");
    std::ofstream(folder / "pic" / "field.png", std::ios::binary) << pngHeader(740, 1152);
    std::ofstream(folder / "pic" / "sky.jpg", std::ios::binary) << jpegHeader(0xC0, 2047, 1152);
    engine::setDataDirectory(folder.string());
  }

  testing_support::TempFolder temp{"pawsprint-pictures"};
};

TEST_F(PictureCacheTest, SpritesTakeTheirPicturesSizeHeadlessAndShareOneLoad) {
  auto& cache = engine::PictureCache::instance();
  auto field = engine::Sprite::create("data/pic/field.png");
  auto again = engine::Sprite::create("data/pic/field.png");
  auto sky = engine::Sprite::create("data/pic/sky.jpg");
  EXPECT_EQ(field->getContentSize(), (engine::Size{740, 1152}));
  EXPECT_EQ(sky->getContentSize(), (engine::Size{2047, 1152}));
  // Two sprites of one path share the same picture object, so three sprites need only two loads.
  EXPECT_EQ(field->getPicture(), again->getPicture());
  EXPECT_EQ(cache.loadCount(), 2u);

  // This was the only sprite using the sky, so the purge drops that picture and keeps the one two
  // sprites still hold.
  sky.reset();
  EXPECT_EQ(cache.purgeUnused(), 1u);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_NE(cache.find("data/pic/field.png"), nullptr);
}

TEST_F(PictureCacheTest, AReducedSetTakesItsDesignSizesFromTheTableAndTheRestFromTheirFiles) {
  // field.png as a reduced set holds it, at half its size; sky.jpg is not in the table.
  std::ofstream(temp.path() / "pic" / "field.png", std::ios::binary) << pngHeader(370, 576);
  // Paths in the table are relative to the data folder, without "data/". The table is written
  // after the folder was set, so it must not be read before the first picture is asked for.
  std::ofstream(temp.path() / "picture-sizes.tsv") << "pic/field.png\t740\t1152\n";
  auto field = engine::Sprite::create("data/pic/field.png");
  auto sky = engine::Sprite::create("data/pic/sky.jpg");
  EXPECT_EQ(field->getContentSize(), (engine::Size{740, 1152}));
  EXPECT_EQ(sky->getContentSize(), (engine::Size{2047, 1152}));

  // Another data folder is another set: its own files' sizes, without a table.
  testing_support::TempFolder full{"pawsprint-full-pictures"};
  std::filesystem::create_directories(full.path() / "pic");
  std::ofstream(full.path() / "pic" / "other.png", std::ios::binary) << pngHeader(370, 576);
  engine::setDataDirectory(full.path().string());
  // The same header as the reduced field.png, but with no table here its own 370 by 576 is the
  // answer.
  EXPECT_EQ(engine::Sprite::create("data/pic/other.png")->getContentSize(),
            (engine::Size{370, 576}));
}

TEST_F(PictureCacheTest, AMissingPictureGivesAnEmptySpriteAndADiagnostic) {
  allowMissingAssets();
  auto missing = engine::Sprite::create("data/pic/nothing.png");
  // An assertion, because the next line would follow a null pointer.
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getContentSize(), (engine::Size{0, 0}));
  // The missing file is listed under the path that was asked for, not under its place in the
  // temporary folder.
  EXPECT_EQ(engine::Diagnostics::instance().missingFiles().count("data/pic/nothing.png"), 1u);
}

}  // namespace
