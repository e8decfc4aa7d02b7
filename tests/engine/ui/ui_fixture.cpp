/*
 * Gives each widget test its own data folder on disk and a running scene, then turns touches and
 * drawing into values a test can compare. Pictures and layouts must be written before the layout
 * naming them is shown. Touch phases gather in one string shared by all recorded widgets, so it
 * also shows their order.
 */
#include "tests/engine/ui/ui_fixture.h"

#include <fstream>

#include "engine/core/files.h"
#include "engine/scene/director.h"
#include "engine/ui/layout_loader.h"
#include "tests/support/png_header.h"

namespace testing_support {
namespace {

const char* phaseName(engine::TouchEventType type) {
  switch (type) {
    case engine::TouchEventType::Began:
      return "began";
    case engine::TouchEventType::Moved:
      return "moved";
    case engine::TouchEventType::Ended:
      return "ended";
    case engine::TouchEventType::Cancelled:
      return "cancelled";
  }
  return "?";
}

}  // namespace

void UiTest::SetUp() {
  HeadlessApp::SetUp();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name keep the folders of different tests apart; clearing it first drops files
  // an aborted run left behind.
  folder = std::filesystem::temp_directory_path() /
           ("pawsprint-ui-" + std::string(test->test_suite_name()) + "-" + test->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "pic");
  engine::setDataDirectory(folder.string());
  scene = &runScene();
}

void UiTest::TearDown() {
  HeadlessApp::TearDown();
  std::filesystem::remove_all(folder);
}

void UiTest::writePicture(const std::string& name, std::uint32_t width, std::uint32_t height) {
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything loads it.
  std::ofstream(folder / "pic" / name, std::ios::binary) << pngHeader(width, height);
}

void UiTest::writeLayout(const std::string& name, std::string_view text) {
  std::ofstream(folder / "pic" / name, std::ios::binary) << text;
}

std::string layoutAround(std::string_view root) {
  return R"({"format": "pawsprint-layout", "version": 1, "root": )" + std::string(root) + "}";
}

engine::Widget& UiTest::show(const std::string& name) {
  auto root = engine::loadLayout("data/pic/" + name);
  // Taken before the move, after which `root` may no longer be dereferenced.
  engine::Widget& shown = *root;
  scene->addChild(std::move(root));
  return shown;
}

void UiTest::record(engine::Widget& widget) {
  widget.addTouchEventListener([this](engine::Widget* sender, engine::TouchEventType type) {
    events += sender->getName() + "." + phaseName(type) + " ";
  });
}

void UiTest::recordAll(engine::Node& root) {
  for (const auto& child : root.getChildren()) {
    if (auto* widget = dynamic_cast<engine::Widget*>(child.get())) {
      if (!widget->getName().empty()) {
        record(*widget);
      }
    }
    // Descends through unnamed widgets and plain nodes too, so named widgets below them are still
    // recorded.
    recordAll(*child);
  }
}

std::vector<engine::DrawCommand> UiTest::drawnCommands() const {
  engine::DrawList list;
  engine::Director::instance().drawScene(list);
  return list.commands();
}

}  // namespace testing_support
