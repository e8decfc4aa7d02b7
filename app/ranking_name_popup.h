// The name picker of the ranking panel: the player types the name shown on the online boards
// (keyboard text through the host's text entry), sees it in the panel's atlas as typed, and OK
// keeps it only when it is an allowed display name (as the service checks it); a refused name
// gets a line saying so in the game's language (the reason goes to the log) and stays for editing.
// Cancel, Escape or B leave the old name.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"

namespace pawsprint {

/// Z-order and tag of the picker inside the ranking panel.
inline constexpr int kRankingNamePopupZOrder = 10;
inline constexpr int kRankingNamePopupTag = 1;

/// Characters the picker takes at most (the longest allowed name).
inline constexpr std::size_t kNameEntryLimit = 16;

/// Opens the picker in `parent` with `current` typed in; `accept` gets the new, allowed name.
/// The picker takes typed text while it is open.
void openNamePicker(engine::Node& parent, const std::string& current,
                    std::function<void(const std::string&)> accept);

/// The name the picker holds now (for tests and the panel), or empty when it is not open.
std::string namePickerText(const engine::Node& parent);

}  // namespace pawsprint
