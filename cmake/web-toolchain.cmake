# The web build's toolchain: Debian's Emscripten, with a cache of the build tree's own. A fresh
# cache would build libc, libc++ and the rest on the first link (minutes on two cores); it starts
# instead with links to the system libraries Debian ships prebuilt, and only what is missing is
# built into it.
set(PAWSPRINT_EMSCRIPTEN_SHIPPED_CACHE /usr/share/emscripten/cache)
if(DEFINED ENV{EM_CACHE} AND NOT EXISTS "$ENV{EM_CACHE}/.seeded")
  set(libraries_folder sysroot/lib/wasm32-emscripten)
  file(MAKE_DIRECTORY "$ENV{EM_CACHE}/${libraries_folder}")
  file(GLOB_RECURSE shipped RELATIVE "${PAWSPRINT_EMSCRIPTEN_SHIPPED_CACHE}/${libraries_folder}"
       "${PAWSPRINT_EMSCRIPTEN_SHIPPED_CACHE}/${libraries_folder}/*")
  foreach(library IN LISTS shipped)
    get_filename_component(folder "$ENV{EM_CACHE}/${libraries_folder}/${library}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${PAWSPRINT_EMSCRIPTEN_SHIPPED_CACHE}/${libraries_folder}/${library}"
         "$ENV{EM_CACHE}/${libraries_folder}/${library}" SYMBOLIC)
  endforeach()
  file(TOUCH "$ENV{EM_CACHE}/.seeded")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
