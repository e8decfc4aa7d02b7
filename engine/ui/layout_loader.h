// Reads the layout JSON of docs/formats.md section 1 into a tree of widgets. Bad input never
// fails the caller: every problem is logged with its place in the file and the file is counted
// once in Diagnostics; what can be kept is kept (a bad key takes its default, an unknown widget
// is left out with its children), and a file that cannot be read at all gives an empty panel.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/widget.h"

namespace engine {

/// The root widget of the layout at `assetPath` ("data/pic/UIOption.json"); never nullptr.
std::shared_ptr<Widget> loadLayout(std::string_view assetPath);

/// The same from the file's text; `sourceName` names it in the log and in Diagnostics.
std::shared_ptr<Widget> loadLayoutFromText(std::string_view text, std::string_view sourceName);

}  // namespace engine
