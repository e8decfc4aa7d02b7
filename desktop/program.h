// The whole desktop program behind main(): reads the options, sets up the services the game
// uses (randomness, language, data folder, save file, audio, host methods), starts the first
// scene and runs it in a window or headless.
#pragma once

#include <ostream>

#include "desktop/command_line.h"

namespace desktop {

/// Runs what `options` ask for; `out` receives --help and --version. Returns the exit
/// status. Can run several times in one process (tests): each run starts from a fresh director.
int runProgram(const Options& options, std::ostream& out);

}  // namespace desktop
