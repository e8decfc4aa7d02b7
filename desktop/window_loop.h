// The windowed run: an SDL window and renderer, events translated into the session's inputs,
// the director stepped at its animation interval from a real-time clock, one draw per display
// frame.
#pragma once

#include <functional>

#include "desktop/command_line.h"
#include "sdl/session.h"

namespace desktop {

/// Opens the window, installs a view of its size, calls `launch` and runs until the window is
/// closed. Returns the exit status.
int runWindow(const Options& options, sdl::Session& session, const std::function<bool()>& launch);

}  // namespace desktop
