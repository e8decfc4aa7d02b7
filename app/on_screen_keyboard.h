// The game's own keyboard for whichever field takes text (engine::TextEntry): where no keyboard
// types (a gamepad, a television), the player picks characters on a board of keys with the focus
// and presses them. It types into the open field as a keyboard would, shows the field's text as
// it stands, changes between capitals, small letters, hiragana and katakana, gives a kana its
// voicing marks or small form, erases, finishes the field (its Return) and closes by its button,
// Escape or B. It closes by itself once no field takes text.
#pragma once

#include "engine/scene/node.h"

namespace pawsprint {

/// Z-order and tag of the keyboard in the node that opens it (over the field's popup).
inline constexpr int kOnScreenKeyboardZOrder = 20;
inline constexpr int kOnScreenKeyboardTag = 2;

/// Opens the keyboard in `parent` (the field's popup); nothing when it is open already.
void openOnScreenKeyboard(engine::Node& parent);

}  // namespace pawsprint
