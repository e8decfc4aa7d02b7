// The trophy list: an overlay layout (data/pic/UITrophy.json) with one row per trophy and the
// player's lifetime statistics, filled from the player data each time it opens. The title and
// the result screen open it over themselves and close it with its back button.
#pragma once

#include "engine/ui/widget.h"

namespace pawsprint {

/// The tag of the open list in the screen that shows it.
inline constexpr int kTrophyListTag = 26;

/// Where row `id` (0-46) sits in the list's scrolling container: row 0 at the top (y 12410),
/// each further row 240 units lower.
constexpr engine::Vec2 trophyRowPosition(int id) {
  return {344, static_cast<float>(12410 - 240 * id)};
}
/// The scale of every row.
inline constexpr float kTrophyRowScale = 0.8f;

/// Opens the list over `parent` at `zOrder` with tag kTrophyListTag: plays the decision sound,
/// loads and fills a fresh copy (Common::changeLayoutTrophy) and gives its back button
/// `onBack`, which hears every phase of the touch (the screens act on Ended). A list already
/// open there is replaced. Returns the list.
engine::Widget* openTrophyList(engine::Node& parent, int zOrder,
                               engine::Widget::TouchEventCallback onBack);

/// Closes the list of `parent` at once: plays the decision sound and removes it with cleanup.
/// Safe from inside the back button's own handler and when no list is open.
void closeTrophyList(engine::Node& parent);

}  // namespace pawsprint
