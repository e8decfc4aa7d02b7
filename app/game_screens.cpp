#include "app/game_screens.h"

#include "app/screen_registry.h"
#include "game/scene_game.h"
#include "menu/scene_main.h"

namespace pawsprint {

void registerGameScreens() {
  registerScreen(Screen::Main, [] { return SCENEMain::createScene(); });
  registerScreen(Screen::Game, [] { return SCENEGame::createScene(); });
}

}  // namespace pawsprint
