// The popups of every screen: a layout (Japanese or its English twin) with a panel
// `layerPopupBg` that unfolds from a horizontal line when it opens and folds up before it goes,
// and up to three buttons `btnPopupYes`, `btnPopupNo` and `btnPopupOk`.
#pragma once

#include <functional>
#include <string_view>

#include "engine/ui/widget.h"

namespace pawsprint {

/// Seconds the panel takes to unfold or fold up.
inline constexpr double kPopupFoldSeconds = 0.2;

/// What each button does besides what the popup does itself; a button without a handler is
/// hidden. Handlers run on touch-ended only.
struct PopupButtons {
  std::function<void()> yes{};
  std::function<void()> no{};
  std::function<void()> ok{};
};

/// Opens layout `layoutName` ("UIPopupReview") in `parent` at `zOrder` and `tag`: plays the
/// decision sound, wires the buttons, hides the unused ones and unfolds the panel in 0.2 s.
/// Returns the popup so the caller can hide the explanation pictures that do not apply.
engine::Widget* openPopup(engine::Node& parent, std::string_view layoutName, int zOrder, int tag,
                          PopupButtons buttons);

/// Closes the popup of `tag` in `parent`: plays the decision sound, folds the panel up in 0.2 s
/// and then removes the popup with cleanup.
void closePopup(engine::Node& parent, int tag);

/// Unfolds the panel of `popup` from a horizontal line in 0.2 s (sine-out); `done`, if given,
/// runs once it is open.
void unfoldPopupPanel(engine::Node& popup, std::function<void()> done = {});
/// Folds the panel of `popup` up to a line in 0.2 s (sine-out), then runs `done` (at once when
/// the popup has no panel).
void foldPopupPanel(engine::Node& popup, std::function<void()> done);

/// Adds the title's touch blocker (data/pic/noTouch.json) above everything of `screenLayer`.
void addTouchBlocker(engine::Node& screenLayer);
/// Removes the touch blocker (with cleanup).
void removeTouchBlocker(engine::Node& screenLayer);

}  // namespace pawsprint
