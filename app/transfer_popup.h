// The options' data transfer popup: whether the browser keeps the saves, a transfer code to get
// (shown in the popup's atlas) or to enter (typed through the host's text entry, as the ranking's
// name picker takes a name), and the save exported to a file or imported from one. Restoring over
// a save that is not empty asks first.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace pawsprint {

/// Z-order and tag of the popup in the options layer.
inline constexpr int kTransferPopupZOrder = 20;
inline constexpr int kTransferPopupTag = 30;

/// Characters a code takes as typed (16, its dashes and a few spaces).
inline constexpr std::size_t kTransferEntryLimit = 24;

/// Opens the popup in `parent` (once).
void openTransferPopup(engine::Node& parent);

/// The line the popup shows now ("imgExpTransferCode"), empty when it is not open (for tests).
std::string transferPopupLine(const engine::Node& parent);

}  // namespace pawsprint
