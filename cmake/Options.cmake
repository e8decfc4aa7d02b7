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

# pawsprint_test(name SOURCES ... DEPS ...): one GoogleTest program, its cases registered with CTest.
function(pawsprint_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pawsprint_strict(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "PAWSPRINT_DATA=${PROJECT_BINARY_DIR}/data")
endfunction()

# Sources that include nlohmann-json. GCC 12 at -O2 reports a false array-bounds error inside the
# library's map code (std::map nodes of basic_json); only these files lose that one warning.
function(pawsprint_json_sources)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${ARGN}
                                PROPERTIES COMPILE_OPTIONS "-Wno-array-bounds")
  endif()
endfunction()
