# The fuzz preset's pugixml: built here from Debian's source package (fetched into
# build/fuzz-deps/ by scripts/fuzz-deps) with the preset's flags, so it carries the fuzzer's
# instrumentation and the plist fuzzer can learn the XML. The installed library has none: the
# fuzzer would see the parser as one opaque call. Other presets use the installed library.
file(GLOB pugixml_sources ${PROJECT_SOURCE_DIR}/build/fuzz-deps/pugixml-*/src/pugixml.cpp)
if(NOT pugixml_sources)
  message(FATAL_ERROR "pugixml's source is missing: run scripts/fuzz-deps, then configure again")
endif()
list(GET pugixml_sources 0 pugixml_source)
get_filename_component(pugixml_include ${pugixml_source} DIRECTORY)
add_library(pugixml_instrumented STATIC ${pugixml_source})
target_include_directories(pugixml_instrumented SYSTEM PUBLIC ${pugixml_include})
add_library(pugixml::pugixml ALIAS pugixml_instrumented)
message(STATUS "pugixml from source, instrumented: ${pugixml_source}")
