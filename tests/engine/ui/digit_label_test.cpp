#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/glyph_pages.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::DigitLabel;
using engine::Rect;

// Ten 56 x 80 cells "0" to "9"; the label is anchored at its right edge, x 900.
constexpr const char* kLabels = R"({
  "type": "panel", "size": [2048, 1152], "children": [
    { "type": "digitLabel", "name": "dlabFish", "position": [900, 400], "anchor": [1, 0.5],
      "atlas": "data/pic/digits.png", "charWidth": 56, "charHeight": 80, "text": "0" },
    { "type": "digitLabel", "name": "dlabLetters", "position": [0, 0], "firstChar": "A",
      "atlas": "data/pic/digits.png", "charWidth": 56, "charHeight": 80, "text": "" } ] })";

class DigitLabelTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writePicture("digits.png", 560, 80);
    writeLayout("labels.json", testing_support::layoutAround(kLabels));
    engine::Widget& root = show("labels.json");
    label = engine::findWidgetByName<DigitLabel>(root, "dlabFish");
    letters = engine::findWidgetByName<DigitLabel>(root, "dlabLetters");
  }

  // Each drawn cell: where it comes from in the atlas and where it lands (x, design units).
  struct Cell {
    Rect source;
    float x;
    bool operator==(const Cell&) const = default;
  };
  std::vector<Cell> drawnCells() const {
    std::vector<Cell> cells;
    for (const auto& command : drawnCommands()) {
      EXPECT_EQ(command.size, (engine::Size{56, 80}));
      cells.push_back({command.source, command.transform.tx});
    }
    return cells;
  }

  DigitLabel* label = nullptr;
  DigitLabel* letters = nullptr;
};

TEST_F(DigitLabelTest, SizeFollowsTheTextAndGrowsAwayFromTheAnchor) {
  struct Case {
    const char* text;
    float width;
  };
  for (const Case& c : {Case{"0", 56}, Case{"1500", 224}, Case{"999999999", 504}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    label->setString(c.text);
    EXPECT_EQ(label->getString(), c.text);
    EXPECT_EQ(label->getContentSize(), (engine::Size{c.width, 80}));
    const Rect box = label->getBoundingBox();
    EXPECT_EQ(box.maxX(), 900);  // anchor x 1: the right edge stays put
    EXPECT_EQ(box.minY(), 360);
  }
}

TEST_F(DigitLabelTest, EachCharacterIsDrawnFromItsAtlasCell) {
  label->setString("1907");
  EXPECT_EQ(drawnCells(), (std::vector<Cell>{{{56, 0, 56, 80}, 676},
                                             {{504, 0, 56, 80}, 732},
                                             {{0, 0, 56, 80}, 788},
                                             {{392, 0, 56, 80}, 844}}));
}

TEST_F(DigitLabelTest, ACharacterOutsideTheAtlasIsAnEmptyCell) {
  label->setString("1-2");
  EXPECT_EQ(label->getContentSize().width, 168);
  EXPECT_EQ(drawnCells(), (std::vector<Cell>{{{56, 0, 56, 80}, 732}, {{112, 0, 56, 80}, 844}}));

  // An atlas that starts at "A" holds A to J: "K" is past its last cell, "0" before its first.
  label->setString("");
  letters->setString("JK0A");
  EXPECT_EQ(drawnCells(), (std::vector<Cell>{{{504, 0, 56, 80}, 0}, {{0, 0, 56, 80}, 168}}));
}

// ---- Wide glyphs -------------------------------------------------------------------------------

// Two pages of two 40 x 40 cells each; three hiragana in cell order, so the third opens page 1.
constexpr const char* kWideIndex =
    "# test glyphs\n"
    "cell 40 40 2 1\n"
    "page data/pic/wide0.png\n"
    "page data/pic/wide1.png\n"
    "range 3041 3043\n";

TEST_F(DigitLabelTest, WideGlyphsDrawWhatTheAtlasLacksAndAQuestionMarkForTheRest) {
  writePicture("wide0.png", 80, 40);
  writePicture("wide1.png", 80, 40);
  writeLayout("wide.txt", kWideIndex);
  label->setString("");  // only the letters draw
  letters->setWideGlyphs("data/pic/wide.txt");
  // "J" from the atlas (A to J), two kana from the pages (scaled to the 80-unit cell height), a
  // kanji no page holds and a broken byte: blank cells, as the atlas has no '?'.
  letters->setString("J\xE3\x81\x82\xE3\x81\x83\xE7\x8C\xAB\xFF");
  EXPECT_EQ(letters->getContentSize().width, 56 + 80 + 80 + 56 + 56);
  struct Drawn {
    std::string page;
    Rect source;
    float x;
    float width;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn;
  for (const auto& command : drawnCommands()) {
    const std::string path = command.picture != nullptr ? command.picture->path() : "";
    drawn.push_back({path.substr(path.rfind('/') + 1), command.source, command.transform.tx,
                     command.size.width * command.transform.a});
  }
  EXPECT_EQ(drawn, (std::vector<Drawn>{{"digits.png", {504, 0, 56, 80}, 0, 56},
                                       {"wide0.png", {40, 0, 40, 40}, 56, 80},
                                       {"wide1.png", {0, 0, 40, 40}, 136, 80}}));

  // Squeezed into a maximum width, every cell by the same factor.
  letters->setMaxWidth(164);
  EXPECT_EQ(letters->getContentSize().width, 164);
  const auto squeezed = drawnCommands();
  ASSERT_EQ(squeezed.size(), 3u);
  EXPECT_FLOAT_EQ(squeezed[2].transform.tx, 136 * 0.5f);
  EXPECT_FLOAT_EQ(squeezed[2].size.width * squeezed[2].transform.a, 40);
}

struct IndexCase {
  const char* line;
  bool understood;
};

TEST(GlyphPages, ReadOnlyTheLinesTheyUnderstandAndFindByCell) {
  const IndexCase cases[] = {
      {"cell 40 40 2 1", true},       {"cell 40 40 2", false}, {"cell 0 40 2 1", false},
      {"page data/pic/p.png", true},  {"page", false},         {"range 41 43", true},
      {"range 43 41", false},         {"range 1F 20", false},  {"range zz 30", false},
      {"range 110000 110001", false}, {"glyph 41", false},
  };
  for (const IndexCase& c : cases) {
    int problems = 0;
    const engine::LogSink previous = engine::setLogSink(
        [&problems](engine::LogLevel, std::string_view, std::string_view) { ++problems; });
    // A run after "range 30 40": 1F-20 goes backwards and is refused.
    engine::GlyphPages::parse(std::string("range 30 40\n") + c.line, "index.txt");
    engine::setLogSink(previous);
    EXPECT_EQ(problems == 0, c.understood) << c.line;
  }
  const auto pages = engine::GlyphPages::parse(
      "cell 10 20 2 2\npage a.png\npage b.png\nrange 41 43\nrange 61 63\n", "");
  // Cells in order: A B C a b c; four to a page.
  EXPECT_EQ(pages.find(U'A')->page, 0u);
  EXPECT_EQ(pages.find(U'c')->page, 1u);
  EXPECT_EQ(pages.find(U'b')->cell, (Rect{0, 0, 10, 20}));
  EXPECT_EQ(pages.find(U'a')->cell, (Rect{10, 20, 10, 20}));
  EXPECT_FALSE(pages.find(U'D').has_value());
  EXPECT_FALSE(pages.find(U'@').has_value());
}

TEST(Utf8, DecodesCharactersAndReplacesEveryBrokenByte) {
  EXPECT_EQ(engine::decodeUtf8("a\xE3\x81\xAD\xF0\x9F\x90\x88"),
            (std::vector<char32_t>{U'a', U'ね', 0x1F408}));
  EXPECT_EQ(engine::decodeUtf8("\xE3\x81"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  EXPECT_EQ(engine::decodeUtf8("\xC0\xAF"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(engine::decodeUtf8("\xED\xA0\x80"),
            (std::vector<char32_t>{0xFFFD, 0xFFFD, 0xFFFD}));  // a surrogate
  EXPECT_TRUE(engine::decodeUtf8("").empty());
}

}  // namespace
