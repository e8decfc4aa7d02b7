// Plays a timed panel scene on a page: the start states at once, every step as an engine action
// timed from now, and the scene's end callback at its end time.
#pragma once

#include <functional>

#include "engine/scene/node.h"
#include "story/story_chapters.h"

namespace pawsprint::story {

/// Starts `scene` on the panels below `page`; `finished` runs `scene.endTime` seconds from now.
/// A panel the layout lacks is logged and skipped (its sound still plays), so the page button
/// is always enabled again.
void startPanelScene(engine::Node& page, const PanelScene& scene, std::function<void()> finished);

}  // namespace pawsprint::story
