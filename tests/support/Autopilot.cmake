# The autopilot plays runs for the tests and for `pawsprint --autoplay`; it is a player, not part
# of the game, and is built whether or not the tests are.
pawsprint_library(game_autopilot
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/autopilot.cpp
  DEPS game_run engine_scene)
