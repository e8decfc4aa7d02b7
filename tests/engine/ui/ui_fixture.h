// The fixture of the widget tests: a running scene and a temporary data folder holding small PNG
// headers (sizes are all the engine reads) and the layouts a test writes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/widget.h"
#include "tests/support/headless_app.h"

namespace testing_support {

/// A layout file around `root` (one widget object in JSON).
std::string layoutAround(std::string_view root);

class UiTest : public HeadlessApp {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes data/pic/<name> as a picture of `width` x `height`.
  void writePicture(const std::string& name, std::uint32_t width, std::uint32_t height);
  /// Writes data/pic/<name> with `text`.
  void writeLayout(const std::string& name, std::string_view text);

  /// Loads data/pic/<name> and adds it to the running scene at (0, 0); returns the root.
  engine::Widget& show(const std::string& name);
  /// Adds a touch callback to `widget` that appends "<name>.<phase> " to `events`.
  void record(engine::Widget& widget);
  /// Records every widget below `root` that has a name.
  void recordAll(engine::Node& root);

  /// What the running scene draws now.
  std::vector<engine::DrawCommand> drawnCommands() const;

  engine::Scene* scene = nullptr;
  std::filesystem::path folder;
  std::string events;
};

}  // namespace testing_support
