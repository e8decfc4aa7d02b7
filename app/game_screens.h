// Registers the scene factory of every screen the game has, so that screens can open each other
// by name (the splash opens the title, the title the run, every screen returns to the title).
#pragma once

namespace pawsprint {

/// Registers every screen's scene factory; called once at launch.
void registerGameScreens();

}  // namespace pawsprint
