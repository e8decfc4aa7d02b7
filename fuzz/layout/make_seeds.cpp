// Writes the seed corpus of the layout fuzzer: layouts of every widget type, valid and slightly
// broken, naming the pictures the fuzzer provides. Usage: layout_seeds <folder>
#include <string>

#include "fuzz/seed_writer.h"

// Builds every seed text in memory, then leaves the argument check and the writing to writeSeeds,
// whose result is the exit code: 2 unless exactly one folder is named, 1 when a seed cannot be
// written, else 0.
int main(int argc, char** argv) {
  // Each pair is a file name and its whole content; raw strings keep the JSON quotes unescaped.
  // Sizes follow the pictures the fuzzer creates: digits.png is 560 by 80, so 56 by 80 cells
  // divide it into ten, one for each digit. The broken seeds need the opposite: none.png is not
  // among those pictures, and huge.png claims a width of 4000000000.
  const fuzz_seeds::Seeds seeds = {
      {"example.json", R"({
  "format": "pawsprint-layout", "version": 1,
  "root": {
    "type": "panel", "name": "layerPopup", "size": [2048, 1152], "touchEnabled": true,
    "background": { "color": [0, 0, 0], "opacity": 128 },
    "children": [
      { "type": "panel", "name": "layerPopupBg", "position": [1024, 576], "anchor": [0.5, 0.5],
        "size": [1200, 700], "clip": true,
        "children": [
          { "type": "image", "name": "imgPopupBg", "picture": "data/pic/box.png" },
          { "type": "button", "name": "btnPopupOk", "position": [600, 110], "anchor": [0.5, 0.5],
            "normal": "data/pic/button.png", "pressed": "data/pic/pressed.png" },
          { "type": "digitLabel", "name": "dlabFish", "position": [900, 400], "anchor": [1, 0.5],
            "atlas": "data/pic/digits.png", "charWidth": 56, "charHeight": 80,
            "firstChar": "0", "text": "0123" }
        ] }
    ]
  }
})"},
      {"controls.json", R"({"format": "pawsprint-layout", "version": 1, "root": {
  "type": "panel", "size": [2048, 1152], "children": [
    {"type": "slider", "name": "sliBgm", "position": [100, 100], "bar": "data/pic/bar.png",
     "progress": "data/pic/bar.png", "ball": "data/pic/ball.png", "percent": 70, "tag": 5},
    {"type": "checkbox", "name": "cboxShake", "position": [800, 100], "selected": true,
     "background": "data/pic/box.png", "mark": "data/pic/ball.png", "zOrder": 2},
    {"type": "button", "name": "btnBack", "enabled": false, "normal": "data/pic/button.png",
     "disabled": "data/pic/pressed.png", "scale": [0.5, 2], "opacity": 200, "color": [255, 0, 9]}
  ]}})"},
      {"list.json", R"({"format": "pawsprint-layout", "version": 1, "root": {
  "type": "scrollView", "name": "list", "size": [1000, 600], "innerSize": [1000, 3000],
  "direction": "both", "background": {"color": [10, 20, 30]}, "children": [
    {"type": "panel", "name": "layerTrophy_0", "position": [0, 2800], "size": [1000, 200],
     "children": [{"type": "image", "name": "imgTrophyOn", "picture": "data/pic/box.png"}]},
    {"type": "button", "name": "btnRow", "position": [0, 0], "normal": "data/pic/button.png"}
  ]}})"},
      {"wrong-types.json", R"({"format": "pawsprint-layout", "version": 1, "root": {
  "type": "panel", "size": "big", "tag": 1.5, "visible": 1, "children": [
    {"type": "wobble", "children": [{"type": "panel"}]},
    {"type": "digitLabel", "atlas": "data/pic/huge.png", "charWidth": -3, "firstChar": "ab"},
    {"type": "image", "picture": "data/pic/none.png", "anchor": [1e300, 0]}, 7
  ]}})"},
      {"nested.json",
       [] {
         // Depth is easier to build than to spell out: every pass leaves one object and one
         // children array open, so 70 passes inside the outer object reach 141 open brackets.
         std::string text = R"({"format": "pawsprint-layout", "version": 1, "root": )";
         for (int i = 0; i < 70; ++i) {
           text += R"({"type": "panel", "clip": true, "size": [100, 100], "children": [)";
         }
         // This count must equal the one above, and the array closes before its object, or the
         // text would be broken JSON instead of a deep but well-formed tree.
         for (int i = 0; i < 70; ++i) {
           text += "]}";
         }
         // The last brace closes the outer object, the one holding format and version.
         return text + "}";
       }()},
      {"other-version.json", R"({"format": "pawsprint-layout", "version": 2, "root": {}})"},
  };
  // Files of the same name are overwritten and others in the folder stay, so a run can be repeated
  // on a corpus that has grown.
  return fuzz_seeds::writeSeeds(argc, argv, seeds);
}
