// The title's popups close in more ways than the common close allows: without the confirm sound
// (a bonus paid, the secret switched), or folding up only to unfold again with new contents (a
// share's answer). Every close disables the popup's buttons first, so a second press during the
// fold does nothing.
#pragma once

#include <functional>

#include "engine/ui/widget.h"

namespace pawsprint {

/// Disables the popup's buttons btnPopupYes, btnPopupNo and btnPopupOk (those it has).
void disablePopupButtons(engine::Node& popup);

/// Closes the popup of `tag` in `parent` with the confirm sound (the common close).
void closeTitlePopup(engine::Node& parent, int tag);

/// Folds the popup of `tag` in `parent` up in 0.2 s without a sound; then runs `whenFolded` with
/// the popup, or, without one, removes the popup with cleanup.
void foldPopup(engine::Node& parent, int tag,
               std::function<void(engine::Widget& popup)> whenFolded = {});

/// Unfolds the panel of an open popup again in 0.2 s, as when it first opened.
void unfoldPopup(engine::Widget& popup);

}  // namespace pawsprint
