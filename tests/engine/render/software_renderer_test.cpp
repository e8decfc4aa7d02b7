// The software renderer drawing hand-made draw lists onto a 64 x 64 frame whose design units are
// pixels (y up): each case draws one command over a blue background and reads pixels back.
#include "engine/render/software_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Feeds small draw lists to SoftwareRenderer through a loader that serves 8 x 8 pictures from
// memory and counts its calls. The fixture's tests run with one band and again with two, checking
// sampled pixels, decode counts and the bytes held for a picture as the frame size changes.
// Positions in commands count up from the bottom while pixel rows count down from the top, so a
// picture 8 high at y 40 fills rows 16 to 23. A separate test compares whole frames between the
// two band counts.
constexpr int kSize = 64;
// Blending rounds differently by a step or two between the fast and the general paths.
constexpr int kTolerance = 2;

// Packed with alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kBlue = 0xff0000ff;
constexpr std::uint32_t kWhite = 0xffffffff;

// 8 x 8 pictures (straight alpha): one colour, or red on the left half and green on the right.
std::vector<std::uint32_t> solid(std::uint32_t colour) {
  // 64 is 8 times 8 pixels here, not the frame's side.
  return std::vector<std::uint32_t>(64, colour);
}
std::vector<std::uint32_t> split() {
  std::vector<std::uint32_t> pixels(64);
  // i % 8 is the column: pixel 13 is in column 5, so it is green.
  for (int i = 0; i < 64; ++i) pixels[static_cast<std::size_t>(i)] = i % 8 < 4 ? kRed : kGreen;
  return pixels;
}

const std::map<std::string, std::vector<std::uint32_t>>& pictureFiles() {
  static const std::map<std::string, std::vector<std::uint32_t>> files{
      {"red", solid(kRed)},
      {"white", solid(kWhite)},
      {"half-white", solid(0x80ffffff)},
      {"split", split()},
  };
  return files;
}

struct Sample {
  int x;
  int y;  // row, from the top
  std::uint32_t colour;
};

// The commands point at their pictures without owning them, so the cases use the namespace-level
// pictures, which outlive every draw.
struct DrawCase {
  const char* name;
  std::vector<engine::DrawCommand> commands;
  std::vector<Sample> samples;
};

// Draws the whole picture at its own size. A caller that narrows the source afterwards leaves the
// size alone, so the part is stretched to fill it.
engine::DrawCommand picture(const engine::Picture& picture, engine::Transform transform,
                            engine::Color4 colour = {}) {
  engine::DrawCommand command;
  command.kind = engine::DrawCommand::Kind::Picture;
  command.picture = &picture;
  command.source = engine::Rect(0, 0, picture.size().width, picture.size().height);
  command.size = picture.size();
  command.transform = transform;
  command.color = colour;
  return command;
}

// The first four numbers map local x to (a, b) and local y to (c, d); the last two move the
// result. This one only moves.
engine::Transform at(float x, float y) {
  return {1, 0, 0, 1, x, y};
}

// Compares byte by byte, alpha included, since a difference of one in a high channel would be huge
// between whole integers.
bool near(std::uint32_t actual, std::uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xff);
    const int e = static_cast<int>((expected >> shift) & 0xff);
    if (std::abs(a - e) > kTolerance) return false;
  }
  return true;
}

class SoftwareRendererTest : public testing::TestWithParam<int> {
 protected:
  SoftwareRendererTest()
      : renderer(
            [this](const std::string& path) -> std::optional<engine::DecodedPicture> {
              // Counted before the lookup, so a failed load counts too; the missing-picture test
              // relies on that.
              ++decodes;
              const auto found = pictureFiles().find(path);
              if (found == pictureFiles().end()) return std::nullopt;
              return engine::DecodedPicture{8, 8, found->second};
            },
            GetParam()) {
    // Design area and frame are the same size, which makes one unit one pixel.
    view.setDesignResolution({kSize, kSize}, engine::ResolutionPolicy::ExactFit);
  }

  // The pixel buffer lives through several draws in one test, so the opaque fill also wipes what
  // the previous draw left.
  void draw(const std::vector<engine::DrawCommand>& commands) {
    engine::DrawList list;
    engine::DrawCommand background;
    background.kind = engine::DrawCommand::Kind::Fill;
    background.size = {kSize, kSize};
    background.color = {0, 0, 255, 255};
    list.add(background);
    for (const engine::DrawCommand& command : commands) list.add(command);
    renderer.draw(list, view, {pixels.data(), kSize, kSize, kSize * 4});
  }
  std::uint32_t pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * kSize + x)];
  }

  int decodes = 0;
  engine::View view{"test", {kSize, kSize}};
  engine::SoftwareRenderer renderer;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize);
};

// Tests that count decodes or held bytes make their own pictures instead, so earlier draws of
// these cannot affect their numbers.
const engine::Picture kRedPicture{"red", {8, 8}};
const engine::Picture kWhitePicture{"white", {8, 8}};
const engine::Picture kHalfWhite{"half-white", {8, 8}};
const engine::Picture kSplit{"split", {8, 8}};

// Expected colours come from blending over blue. Red at opacity 128 gives red 128 and leaves 255 -
// 128 = 127 of the blue, hence 0xff80007f. Half-transparent white gives 128 in each channel plus
// that 127, hence 0xff8080ff. Additive keeps all of the blue and yields 0xffff00ff.
std::vector<DrawCase> drawCases() {
  engine::DrawCommand flipped = picture(kSplit, at(10, 40));
  flipped.flipX = true;
  engine::DrawCommand additive = picture(kRedPicture, at(10, 40));
  additive.additive = true;
  engine::DrawCommand rightHalf = picture(kSplit, at(10, 40));
  // Four source columns spread over eight pixels: both column 10 and column 17 must be green, with
  // no red from the left half.
  rightHalf.source = engine::Rect(4, 0, 4, 8);
  engine::DrawCommand clip;
  clip.kind = engine::DrawCommand::Kind::PushClip;
  // The right edge is exclusive, so column 13 is the last one drawn.
  clip.clip = engine::Rect(0, 0, 14, kSize);
  engine::DrawCommand unclip;
  unclip.kind = engine::DrawCommand::Kind::PopClip;
  // The blue samples at (33, 40) and (52, 40) lie inside the diamond's bounding box but outside
  // the diamond, so filling the box would fail.
  engine::DrawCommand turnedFill;
  turnedFill.kind = engine::DrawCommand::Kind::Fill;
  turnedFill.size = {16, 16};
  turnedFill.color = {255, 0, 0, 255};
  // 45 degrees clockwise about its corner at (32, 16): a diamond centred on pixel (43, 48).
  turnedFill.transform = {0.7071f, -0.7071f, 0.7071f, 0.7071f, 32, 16};
  // Pictures at (10, 40) cover columns 10 to 17 and rows 16 to 23.
  return {
      {"OpaqueAtItsOwnSize",
       {picture(kRedPicture, at(10, 40))},
       {{10, 16, kRed},
        {17, 23, kRed},
        {9, 16, kBlue},
        {18, 16, kBlue},
        {10, 15, kBlue},
        {10, 24, kBlue}}},
      {"FadedByOpacity",
       {picture(kRedPicture, at(10, 40), {255, 255, 255, 128})},
       {{12, 18, 0xff80007f}}},
      {"StraightAlphaPremultipliedAtLoad",
       {picture(kHalfWhite, at(10, 40))},
       {{12, 18, 0xff8080ff}}},
      {"Tinted", {picture(kWhitePicture, at(10, 40), {255, 128, 0, 255})}, {{12, 18, 0xffff8000}}},
      {"TintedAndFaded",
       {picture(kWhitePicture, at(10, 40), {255, 0, 0, 128})},
       {{12, 18, 0xff80007f}}},
      {"Additive", {additive}, {{12, 18, 0xffff00ff}}},
      {"FlippedAcross", {flipped}, {{11, 18, kGreen}, {16, 18, kRed}}},
      {"SourceRectangleOfAnAtlas", {rightHalf}, {{10, 18, kGreen}, {17, 18, kGreen}}},
      {"ScaledTwice",
       {picture(kRedPicture, {2, 0, 0, 2, 10, 40})},
       {{25, 10, kRed}, {26, 10, kBlue}, {10, 23, kRed}, {10, 24, kBlue}}},
      // Clockwise a quarter turn about (10, 40): local x runs down, so red (left) is on top.
      {"TurnedAQuarter",
       {picture(kSplit, {0, -1, 1, 0, 10, 40})},
       {{14, 25, kRed}, {14, 30, kGreen}, {14, 32, kBlue}, {14, 23, kBlue}}},
      {"ClippedToARectangle",
       {clip, picture(kRedPicture, at(10, 40)), unclip},
       {{13, 18, kRed}, {14, 18, kBlue}}},
      {"TurnedFill", {turnedFill}, {{43, 48, kRed}, {33, 40, kBlue}, {52, 40, kBlue}}},
  };
}

TEST_P(SoftwareRendererTest, DrawsEachKindOfCommand) {
  for (const DrawCase& c : drawCases()) {
    SCOPED_TRACE(c.name);
    draw(c.commands);
    for (const Sample& sample : c.samples) {
      const std::uint32_t actual = pixel(sample.x, sample.y);
      EXPECT_TRUE(near(actual, sample.colour))
          << "at (" << sample.x << ", " << sample.y << "): " << std::hex << actual << " not "
          << sample.colour;
    }
  }
}

TEST_P(SoftwareRendererTest, DecodesAPictureOnceAndHoldsItOnce) {
  const engine::Picture red{"red", {8, 8}};
  // Nine draws at three different transforms must share one decode and one copy of 8 * 8 * 4 = 256
  // bytes.
  for (int frame = 0; frame < 3; ++frame) {
    draw({picture(red, at(10, 40)), picture(red, {3, 0, 0, 3, 20, 50}),
          picture(red, {0, -1, 1, 0, 30, 30})});
  }
  EXPECT_EQ(decodes, 1);
  EXPECT_EQ(renderer.decodedPictureCount(), 1);
  EXPECT_EQ(engine::SoftwareRenderer::heldBytes(red), std::size_t{8 * 8 * 4});
}

TEST_P(SoftwareRendererTest, HoldsAWholePictureAtTheSizeTheViewDrawsIt) {
  const engine::Picture red{"red", {8, 8}};
  const engine::Picture atlas{"split", {8, 8}};
  engine::DrawCommand cell = picture(atlas, at(40, 40));
  // Using only part of the picture is what keeps it at full size below, while the whole red one
  // shrinks.
  cell.source = engine::Rect(4, 0, 4, 8);
  engine::DrawList list;
  list.add(picture(red, at(10, 40)));
  list.add(cell);
  // Half size: the 64-unit design area on 32 pixels.
  view.setFrameSize({kSize / 2, kSize / 2});
  // Calls the renderer directly because the frame is now 32 wide: rows are packed 32 pixels apart
  // at the start of the buffer.
  renderer.draw(list, view, {pixels.data(), kSize / 2, kSize / 2, kSize / 2 * 4});
  EXPECT_EQ(engine::SoftwareRenderer::heldBytes(red), std::size_t{4 * 4 * 4});
  EXPECT_EQ(engine::SoftwareRenderer::heldBytes(atlas), std::size_t{8 * 8 * 4});  // by parts
  // At half size the red picture covers columns 5 to 8 and rows 8 to 11, so row 9, column 6 is
  // inside it.
  EXPECT_TRUE(near(pixels[9 * (kSize / 2) + 6], kRed));                           // design (12, 46)
  EXPECT_TRUE(near(pixels[9 * (kSize / 2) + 21], kGreen));                        // design (42, 46)

  // The window grows back: the picture is read again at the new size.
  view.setFrameSize({kSize, kSize});
  renderer.draw(list, view, {pixels.data(), kSize, kSize, kSize * 4});
  EXPECT_EQ(engine::SoftwareRenderer::heldBytes(red), std::size_t{8 * 8 * 4});
  // Red and the atlas once each, then red again for the larger size; the atlas was already held in
  // full.
  EXPECT_EQ(decodes, 3);
  EXPECT_TRUE(near(pixel(17, 23), kRed));
}

TEST_P(SoftwareRendererTest, AMissingPictureDrawsNothingAndIsNotRetried) {
  const engine::Picture missing{"missing", {8, 8}};
  draw({picture(missing, at(10, 40))});
  draw({picture(missing, at(10, 40))});
  EXPECT_EQ(decodes, 1);
  // Compared exactly, as nothing may be blended over the fill.
  EXPECT_EQ(pixel(12, 18), kBlue);
}

// Two bands draw the same frame as one: a turned, scaled, faded crowd across the band edge.
TEST(SoftwareRendererBands, DrawTheSameFrameAsOne) {
  std::vector<std::vector<std::uint32_t>> frames;
  for (const int bands : {1, 2}) {
    engine::SoftwareRenderer renderer(
        [](const std::string& path) -> std::optional<engine::DecodedPicture> {
          return engine::DecodedPicture{8, 8, pictureFiles().at(path)};
        },
        bands);
    engine::View view{"test", {kSize, kSize}};
    view.setDesignResolution({kSize, kSize}, engine::ResolutionPolicy::ExactFit);
    engine::DrawList list;
    // Everything derives from i, so both runs get the same list. Opacity peaks at 100 + 39 * 3 =
    // 217, which fits its byte, and scale runs from 0.5 to 2.1.
    for (int i = 0; i < 40; ++i) {
      const float angle = static_cast<float>(i) * 0.3f;
      const float scale = 0.5f + static_cast<float>(i % 5) * 0.4f;
      list.add(picture(i % 2 ? kSplit : kHalfWhite,
                       {scale * std::cos(angle), -scale * std::sin(angle), scale * std::sin(angle),
                        scale * std::cos(angle), static_cast<float>(i * 13 % 60),
                        static_cast<float>(i * 29 % 64)},
                       {255, 255, 255, static_cast<unsigned char>(100 + i * 3)}));
    }
    // A new zeroed frame for each run; with no background fill, both runs blend over the same
    // zeros.
    frames.emplace_back(kSize * kSize);
    renderer.draw(list, view, {frames.back().data(), kSize, kSize, kSize * 4});
  }
  // No tolerance here: where the frame is split must not change even the rounding.
  EXPECT_EQ(frames[0], frames[1]);
}

INSTANTIATE_TEST_SUITE_P(Bands, SoftwareRendererTest, testing::Values(1, 2));

}  // namespace
