// Feeds arbitrary text to the layout reader, then draws the tree and touches it through the real
// dispatcher, so hit tests, clipping and callbacks run on broken trees too. Beyond "no crash, no
// sanitizer report": the reader must always hand back a root widget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget_search.h"
#include "tests/support/png_header.h"

// The pictures the seeds name exist, so picture sizes and atlas cells take part.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using testing_support::pngHeader;
  const auto folder = std::filesystem::temp_directory_path() / "pawsprint-layout-fuzz";
  std::filesystem::create_directories(folder / "pic");
  const std::pair<const char*, std::string> pictures[] = {
      {"button.png", pngHeader(200, 80)},      {"pressed.png", pngHeader(180, 70)},
      {"digits.png", pngHeader(560, 80)},      {"bar.png", pngHeader(600, 40)},
      {"ball.png", pngHeader(60, 60)},         {"box.png", pngHeader(90, 90)},
      {"huge.png", pngHeader(4000000000u, 1)},
  };
  for (const auto& [name, bytes] : pictures) {
    std::ofstream(folder / "pic" / name, std::ios::binary) << bytes;
  }
  engine::setDataDirectory(folder.string());
  engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto root = engine::loadLayoutFromText(text, "fuzz.json");
  if (!root) {
    std::abort();
  }
  engine::searchWidgetByName(*root, "btnPopupOk");

  engine::Director& director = engine::Director::instance();
  auto scene = engine::Scene::create();
  engine::Widget& widget = *root;
  scene->addChild(std::move(root));
  director.runWithScene(std::move(scene));
  engine::DrawList list;
  director.drawScene(list);
  const engine::Rect box = widget.getWorldBoundingBox();
  const engine::Vec2 points[] = {{box.midX(), box.midY()}, {box.minX() + 1, box.maxY() - 1}};
  for (const engine::Vec2 point : points) {
    director.dispatchTouch(engine::TouchPhase::Began, 0, point);
    director.dispatchTouch(engine::TouchPhase::Moved, 0, point + engine::Vec2{30, -40});
    director.dispatchTouch(engine::TouchPhase::Ended, 0, point + engine::Vec2{30, -40});
  }
  director.reset();
  engine::Diagnostics::instance().reset();  // its maps would grow with every new picture name
  return 0;
}
