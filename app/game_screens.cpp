/*
 * Links each listed Screen value to a factory for its scene, so that code opening a screen needs
 * the value and not the screen's class.
 */
#include "app/game_screens.h"

#include "app/screen_registry.h"
#include "game/scene_game.h"
#include "game/tutorial/scene_tutorial.h"
#include "menu/option/scene_option.h"
#include "menu/scene_main.h"
#include "menu/shop/scene_shop.h"
#include "story/scene_story.h"
#include "story/scene_story2.h"

namespace pawsprint {

void registerGameScreens() {
  // The lambda only wraps the call: no scene is built until the factory is invoked.
  registerScreen(Screen::Main, [] { return SCENEMain::createScene(); });
  registerScreen(Screen::Game, [] { return SCENEGame::createScene(); });
  registerScreen(Screen::Tutorial, [] { return SCENETutorial::createScene(); });
  registerScreen(Screen::Shop, [] { return SCENEShop::createScene(); });
  registerScreen(Screen::Option, [] { return SCENEOption::createScene(); });
  registerScreen(Screen::Story, [] { return SCENEStory::createScene(); });
  registerScreen(Screen::Story2, [] { return SCENEStory2::createScene(); });
}

}  // namespace pawsprint
