# The tour of the whole game that the memory test and the release memory curve both play; it needs
# no test framework, so the benchmarks build it without the tests.
include_guard(GLOBAL)
pawsprint_library(memory_screen_tour
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_tour.cpp
  DEPS game_start game_run game_core engine_audio engine_store engine_host engine_scene)
