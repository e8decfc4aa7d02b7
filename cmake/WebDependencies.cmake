# The libraries of the web build (SDL2, SDL2_image, SDL2_mixer, pugixml, nlohmann-json), built
# for WebAssembly from Debian's source packages by scripts/web-deps on the first configure and
# found in the build tree from then on.
set(PAWSPRINT_WEB_DEPS ${CMAKE_BINARY_DIR}/deps)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps ${PAWSPRINT_WEB_DEPS}
                RESULT_VARIABLE web_deps_result)
if(NOT web_deps_result EQUAL 0)
  message(FATAL_ERROR "scripts/web-deps could not build the web build's libraries")
endif()
# Ahead of Emscripten's own sysroot, whose SDL2 package would switch to its downloading "port".
list(PREPEND CMAKE_FIND_ROOT_PATH ${PAWSPRINT_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${PAWSPRINT_WEB_DEPS})
set(SDL2_DIR ${PAWSPRINT_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "SDL2 built for the web" FORCE)

# The static-only installs name their targets "-static"; the project links the plain names.
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
foreach(library IN ITEMS SDL2_image SDL2_mixer)
  if(NOT TARGET ${library}::${library})
    add_library(${library}::${library} INTERFACE IMPORTED)
    target_link_libraries(${library}::${library} INTERFACE ${library}::${library}-static)
  endif()
endforeach()
