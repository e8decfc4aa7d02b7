# Shared helpers for the project's own targets: warnings as errors apply to our code only, never to
# the headers of the libraries we depend on (imported targets are SYSTEM includes).

function(pawsprint_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# pawsprint_library(name SOURCES ... DEPS ...)
function(pawsprint_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  pawsprint_strict(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# pawsprint_test(name SOURCES ... DEPS ... [SEPARATE ...] [COST seconds]): one GoogleTest program,
# its cases registered with CTest. Where the tests are unity builds (PAWSPRINT_TEST_UNITY, in
# tests/CMakeLists.txt), the SEPARATE sources are compiled on their own: their file-local helpers
# share names with another source's. COST (about the seconds its longest case takes on two cores)
# makes a parallel CTest start the program's cases before the short ones, so that a long case does
# not end the run alone while the other cores wait; a fresh build tree has no timings yet.
function(pawsprint_test name)
  cmake_parse_arguments(ARG "" "COST" "SOURCES;DEPS;SEPARATE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_SEPARATE})
  set_source_files_properties(${ARG_SEPARATE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  pawsprint_strict(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(cost)
  if(ARG_COST)
    set(cost COST ${ARG_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "PAWSPRINT_DATA=${PROJECT_BINARY_DIR}/data" ${cost})
endfunction()

# Sources that include nlohmann-json. GCC 12 at -O2 reports a false array-bounds error inside the
# library's map code (std::map nodes of basic_json); only these files lose that one warning.
function(pawsprint_json_sources)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${ARGN}
                                PROPERTIES COMPILE_OPTIONS "-Wno-array-bounds")
  endif()
endfunction()
