/*
 * Checks loadLayout with a well-formed layout, whose values must arrive in the widgets, and with a
 * table of broken ones, which must still give a root. Each row of the table goes through the same
 * file and is judged by the root's size, the names kept and dropped, the files in Diagnostics and
 * one log line. Diagnostics and the log sink are shared state, so the loop resets the counts and
 * empties the captured lines before each load.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/diagnostics.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget_search.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::Widget;

// The example of docs/formats.md, with the keys it leaves at their defaults set on btnPopupOk.
constexpr const char* kPopup = R"({
  "type": "panel", "name": "layerPopup", "size": [2048, 1152], "touchEnabled": true,
  "background": { "color": [0, 0, 0], "opacity": 128 },
  "children": [
    { "type": "panel", "name": "layerPopupBg", "position": [1024, 576], "anchor": [0.5, 0.5],
      "size": [1200, 700],
      "children": [
        { "type": "image", "name": "imgPopupBg", "picture": "data/pic/PopupBg.png" },
        { "type": "button", "name": "btnPopupOk", "position": [600, 110], "anchor": [0.5, 0.5],
          "normal": "data/pic/BtnOk.png", "pressed": "data/pic/BtnOkOn.png",
          "tag": 7, "scale": [2, 0.5], "visible": false, "enabled": false, "zOrder": 3,
          "opacity": 100, "color": [255, 0, 0], "size": [1, 1] },
        { "type": "digitLabel", "name": "dlabFish", "position": [900, 400], "anchor": [1, 0.5],
          "atlas": "data/pic/Number.png", "charWidth": 56, "charHeight": 80,
          "firstChar": "0", "text": "0" }
      ] }
  ] })";

class LayoutLoaderTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writePicture("PopupBg.png", 1200, 700);
    writePicture("BtnOk.png", 300, 120);
    writePicture("BtnOkOn.png", 300, 120);
    writePicture("Number.png", 560, 80);
  }
};

TEST_F(LayoutLoaderTest, ReadsEveryKeyOfTheFormat) {
  writeLayout("UIPopup.json", testing_support::layoutAround(kPopup));
  const auto root = engine::loadLayout("data/pic/UIPopup.json");
  EXPECT_EQ(root->getName(), "layerPopup");
  EXPECT_TRUE(root->isTouchEnabled());
  const auto* panel = dynamic_cast<const engine::Panel*>(root.get());
  ASSERT_NE(panel, nullptr);
  // The background's own "opacity" of 128 becomes the alpha of its colour.
  EXPECT_EQ(panel->getBackgroundColor(), (engine::Color4{0, 0, 0, 128}));

  const auto* background = engine::findWidgetByName<engine::Panel>(*root, "layerPopupBg");
  // The anchor is the centre, so the corner is at 1024 - 600 = 424 and 576 - 350 = 226.
  EXPECT_EQ(background->getBoundingBox(), (engine::Rect{424, 226, 1200, 700}));
  EXPECT_FALSE(background->isTouchEnabled());  // panels and images take no touch by default
  EXPECT_FALSE(engine::findWidgetByName(*root, "imgPopupBg")->isTouchEnabled());

  const auto* ok = engine::findWidgetByName<engine::Button>(*root, "btnPopupOk");
  // The two switches are separate: "enabled": false in the file leaves the button's default touch
  // setting on.
  EXPECT_TRUE(ok->isTouchEnabled());
  EXPECT_EQ(ok->getContentSize(), (Size{300, 120}));  // the picture's size, not "size"
  EXPECT_EQ(ok->getPosition(), (Vec2{600, 110}));
  EXPECT_EQ(ok->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(ok->getTag(), 7);
  EXPECT_EQ(ok->getScaleX(), 2);
  EXPECT_EQ(ok->getScaleY(), 0.5f);
  EXPECT_FALSE(ok->isVisible());
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(ok->getLocalZOrder(), 3);
  EXPECT_EQ(ok->getOpacity(), 100);
  EXPECT_EQ(ok->getColor(), (engine::Color3{255, 0, 0}));
  // The button stands before dlabFish in the file, so being last here shows that children are
  // ordered by z-order rather than by file position.
  EXPECT_EQ(background->getChildren().back().get(), ok);  // z-order 3 is drawn last

  const auto* fish = engine::findWidgetByName<engine::DigitLabel>(*root, "dlabFish");
  EXPECT_EQ(fish->getString(), "0");
  // One character is 56 wide and the anchor is the middle of the right edge: 900 - 56 = 844 and
  // 400 - 40 = 360.
  EXPECT_EQ(fish->getBoundingBox(), (engine::Rect{844, 360, 56, 80}));
  // The file gives this image no tag, and -1 is the value that stands for none.
  EXPECT_EQ(engine::findWidgetByName(*root, "imgPopupBg")->getTag(), -1);
}

// One case of broken input: what the file holds (nothing: no file), what must survive, and what
// must be reported.
struct BadInput {
  const char* name;
  // An empty string is not the same as no value: it writes an empty file, which is reported as
  // invalid JSON and not as a missing file.
  std::optional<std::string> text;
  // 0 x 0 is expected both when no root could be built from the file and when the root's own size
  // was refused or left out.
  Size rootSize;
  std::vector<std::string> kept;     // widgets still found by name
  std::vector<std::string> dropped;  // widgets left out
  // Compared as a whole set, so an unexpected extra path fails the row just as a missing one does.
  std::set<std::string> reported;    // files counted in Diagnostics
  const char* logged;                // part of a log line that says where and what
  // The default does nothing, so the loop can call check for every row; calling an empty
  // std::function would throw.
  std::function<void(const Widget&)> check = [](const Widget&) {};
};

std::string around(const std::string& root) {
  return testing_support::layoutAround(root);
}

// Builds a chain of panels, level1 outermost, each the only child of the one before. The loop
// leaves an array and an object open per level, and the second pass closes them: nested(2) ends in
// "]}]}".
std::string nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) {
    text += R"({"type": "panel", "name": "level)" + std::to_string(i + 1) + R"(", "children": [)";
  }
  text += std::string(static_cast<std::size_t>(levels), ']');
  std::string closed;
  for (char c : text) {
    closed += c;
    // The opening parts contain no ']', so a brace is added only after the closing ones.
    if (c == ']') {
      closed += '}';
    }
  }
  return closed;
}

// Counts the node itself, so a leaf is 1 and the root is the first level. A chain of 100 cut at
// the limit must therefore measure exactly 64.
int depthOf(const engine::Node& node) {
  int deepest = 0;
  for (const auto& child : node.getChildren()) {
    deepest = std::max(deepest, depthOf(*child));
  }
  return deepest + 1;
}

TEST_F(LayoutLoaderTest, BrokenInputGivesADiagnosticAndAUsableResult) {
  allowMissingAssets();
  const std::string file = "data/pic/bad.json";
  // Half of this text serves as the truncated file. Nothing is salvaged from such a file, so
  // layerPopupBg must be absent.
  const std::string complete = around(kPopup);
  // The damage stays as local as it can. A file that does not parse, has the wrong header or has
  // an unknown root type gives an empty 0 x 0 root; an unknown child type costs that child and
  // everything under it; a wrong value costs only its key, and the widget stays with the default.
  const BadInput cases[] = {
      {"no file", std::nullopt, {0, 0}, {}, {}, {file}, "no such layout file"},
      {"empty file", "", {0, 0}, {}, {}, {file}, "not valid JSON"},
      {"truncated",
       complete.substr(0, complete.size() / 2),
       {0, 0},
       {},
       {"layerPopupBg"},
       {file},
       "not valid JSON"},
      {"an array, not an object", "[1, 2]", {0, 0}, {}, {}, {file}, "one JSON object"},
      {"another format",
       R"({"format": "cocos", "version": 1, "root": {"type": "panel"}})",
       {0, 0},
       {},
       {},
       {file},
       "\"format\" must be"},
      {"another version",
       R"({"format": "pawsprint-layout", "version": 2, "root": {}})",
       {0, 0},
       {},
       {},
       {file},
       "\"version\" must be 1"},
      {"a root of unknown type",
       around(R"({"type": "window", "size": [5, 5]})"),
       {0, 0},
       {},
       {},
       {file},
       "root: unknown widget type 'window'"},
      {"an unknown child type: left out with its children",
       around(R"({"type": "panel", "size": [9, 9], "children": [
         {"type": "wobble", "name": "odd", "children": [{"type": "panel", "name": "inOdd"}]},
         {"type": "panel", "name": "next"}, 7]})"),
       {9, 9},
       {"next"},
       {"odd", "inOdd"},
       {file},
       "root.children[0]: unknown widget type"},
      {"wrong types: defaults apply",
       around(R"({"type": "panel", "size": "big", "children": [
         {"type": "panel", "name": "p", "tag": 1.5, "visible": 1, "position": ["a", 1],
          "opacity": 300, "color": [1, 2], "background": 5, "children": {}}]})"),
       {0, 0},
       {"p"},
       {},
       {file},
       "root.children[0].tag: expected a whole number",
       [](const Widget& root) {
         // A wrong value is replaced, not converted: the tag 1.5 gives -1 rather than 1 or 2, and
         // the position ["a", 1] loses its valid second number as well.
         const auto& p = *engine::searchWidgetByName(root, "p");
         EXPECT_EQ(p.getTag(), -1);
         EXPECT_TRUE(p.isVisible());
         EXPECT_EQ(p.getPosition(), (Vec2{0, 0}));
         EXPECT_EQ(p.getOpacity(), 255);
         EXPECT_FALSE(dynamic_cast<const engine::Panel&>(p).getBackgroundColor());
       }},
      {"a missing picture: the widget stays, 0 x 0",
       around(R"({"type": "panel", "children": [
         {"type": "image", "name": "imgGone", "picture": "data/pic/gone.png"},
         {"type": "button", "name": "btnNoPicture"}]})"),
       {0, 0},
       {"imgGone", "btnNoPicture"},
       {},
       {"data/pic/gone.png", file},
       "root.children[1].normal: a picture path is required",
       [](const Widget& root) {
         // The two reported paths have separate causes: the image's picture is missing under its
         // own path, while the button without a "normal" key is a problem of the layout file.
         EXPECT_EQ(engine::searchWidgetByName(root, "imgGone")->getContentSize(), (Size{0, 0}));
       }},
      {"a picture path that names a folder",
       around(R"({"type": "image", "name": "imgFolder", "picture": "data/pic/"})"),
       {0, 0},
       {},
       {},
       {"data/pic/"},
       "cannot load 'data/pic/'"},
      {"negative sizes",
       around(R"({"type": "panel", "size": [-5, 10], "children": [
         {"type": "digitLabel", "name": "dlab", "atlas": "data/pic/Number.png", "text": "12",
          "charWidth": -3, "charHeight": 80},
         {"type": "scrollView", "name": "list", "size": [100, -1]}]})"),
       {0, 0},
       {"dlab", "list"},
       {},
       {file},
       "root.size: expected [a, b] with each from 0 to",
       [](const Widget& root) {
         // Single numbers fall back one by one: the width -3 becomes 0 while the height 80 stands,
         // so two characters measure 0 x 80.
         EXPECT_EQ(engine::searchWidgetByName(root, "dlab")->getContentSize(), (Size{0, 80}));
         // A pair falls back as a whole, so the valid 100 is lost together with the -1.
         EXPECT_EQ(engine::searchWidgetByName(root, "list")->getContentSize(), (Size{0, 0}));
       }},
      {"huge sizes and positions",
       around(R"({"type": "panel", "size": [1e9, 10], "children": [
         {"type": "panel", "name": "far", "position": [1e300, 5], "scale": [1e30, 1]},
         {"type": "scrollView", "name": "list", "size": [100, 100], "innerSize": [100, 1e12]}]})"),
       {0, 0},
       {"far", "list"},
       {},
       {file},
       "root.size",
       [](const Widget& root) {
         // 1e300 is valid JSON but does not fit a float. The pair is refused whole, so the 5
         // beside it is dropped too.
         const auto& far = *engine::searchWidgetByName(root, "far");
         EXPECT_EQ(far.getPosition(), (Vec2{0, 0}));
         EXPECT_EQ(far.getScaleX(), 1);
         // With its "innerSize" refused, the inner container takes the view's own 100 x 100.
         EXPECT_EQ(
             dynamic_cast<const engine::ScrollView&>(*engine::searchWidgetByName(root, "list"))
                 .getInnerContainerSize(),
             (Size{100, 100}));
       }},
      {"nesting deeper than 64 widgets",
       around(nested(100)),
       {0, 0},
       {"level64"},
       {"level65"},
       {file},
       "nest deeper than 64",
       [](const Widget& root) { EXPECT_EQ(depthOf(root), 64); }},
  };
  std::vector<std::string> lines;
  const auto previous =
      engine::setLogSink([&lines](engine::LogLevel, std::string_view, std::string_view line) {
        // The text is copied because a string_view does not own what it shows. Tag and level are
        // not kept, so rows match on the message alone.
        lines.emplace_back(line);
      });
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, a row would also see files reported by the rows before it, such as
    // gone.png.
    engine::Diagnostics::instance().reset();
    lines.clear();
    // Removes what the previous row wrote, so a row without text finds no file wherever it stands
    // in the table.
    std::filesystem::remove(folder / "pic" / "bad.json");
    if (c.text) {
      writeLayout("bad.json", *c.text);
    }
    const auto root = engine::loadLayout(file);
    // Callers get a widget even when there is no file at all; the checks below dereference it, so
    // a null ends the test here.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), c.rootSize);
    for (const auto& name : c.kept) {
      EXPECT_NE(engine::searchWidgetByName(*root, name), nullptr) << name;
    }
    // Both loops rely on searchWidgetByName giving null for a name that is not in the tree.
    for (const auto& name : c.dropped) {
      EXPECT_EQ(engine::searchWidgetByName(*root, name), nullptr) << name;
    }
    c.check(*root);
    // Only the paths are compared. The counts are left out, as one row can hold several problems
    // in the same file.
    std::set<std::string> reported;
    for (const auto& [path, count] : engine::Diagnostics::instance().missingFiles()) {
      reported.insert(path);
    }
    EXPECT_EQ(reported, c.reported);
    // One matching line is enough, so a row with several problems names just one of them in its
    // expected text.
    const bool logged = std::any_of(lines.begin(), lines.end(), [&c](const std::string& line) {
      return line.find(c.logged) != std::string::npos;
    });
    EXPECT_TRUE(logged) << "no log line contains: " << c.logged;
  }
  engine::setLogSink(previous);
}

}  // namespace
