// Waiting for data that has not arrived yet (see app/screen_data.h): a screen change waits on a
// covered screen, an element of a screen (the title's trophy list) waits on that screen, each
// with a progress bar, and goes on by itself once the data is in place.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "app/screen_registry.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace pawsprint {

/// A scene that shows the closed curtain, the frame bands and how much of `screen`'s data has
/// come, and opens `make()`'s scene in its place once all of it is in.
std::shared_ptr<engine::Scene> sceneWaitingForData(Screen screen, SceneFactory make);

/// Runs `then` at once when `parts` are in place; otherwise shows a progress bar over `layer`
/// and runs `then` once they are (unless `layer` is gone by then). A second wait on the same
/// layer replaces the first.
void whenDataInPlace(engine::Node& layer, std::span<const std::string_view> parts,
                     std::function<void()> then);

/// The node names of the progress bar and of the waiting scene's layer (tests, the page's probe).
inline constexpr std::string_view kDataWaitName = "dataWait";
inline constexpr std::string_view kWaitingSceneName = "SCENEWaitingForData";

}  // namespace pawsprint
