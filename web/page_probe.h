// What the page's own tests read of the running game besides the scene (page_probe.cpp): the
// program's keyboard focus and what its mixer sends to the speakers.
#pragma once

#include "engine/ui/focus_navigator.h"

namespace web {

/// The keyboard focus the probe reports (the running program's); nullptr for none.
void probeFocus(const engine::FocusNavigator* focus);

/// Starts counting what the mixer mixes, when it is open (nothing to count otherwise).
void probeMixedSound();

}  // namespace web
