# Tests that run inside the browser, in the web build: GoogleTest compiled here from the sources
# Debian ships (package googletest, with libgtest-dev), and test programs of the platform seams that
# have a browser side. tests/web/unit.html runs one and hands its output and exit status to the
# page's console; tests/web/play.mjs drives it in headless Chromium.
set(gtest_dir /usr/src/googletest/googletest)
if(NOT EXISTS ${gtest_dir}/src/gtest-all.cc)
  message(FATAL_ERROR "${gtest_dir} is missing (Debian package googletest)")
endif()
add_library(canopy_web_gtest STATIC ${gtest_dir}/src/gtest-all.cc ${gtest_dir}/src/gtest_main.cc)
target_include_directories(canopy_web_gtest SYSTEM PUBLIC ${gtest_dir}/include PRIVATE ${gtest_dir})
target_compile_definitions(canopy_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
target_compile_options(canopy_web_gtest PRIVATE -w)

# canopy_web_test(<name> SOURCES ... DEPS ...) — canopy_web_tests_<name>.js for tests/web/unit.html.
function(canopy_web_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target canopy_web_tests_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} canopy_web_gtest)
  canopy_warnings(${target})
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  add_dependencies(canopy_web_tests ${target})
endfunction()

add_custom_target(canopy_web_tests)
# The preferences store's contract, against the page's localStorage, and what only the browser's
# store meets (items written by others, a full storage).
canopy_web_test(prefs SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/prefs/StoreContractTest.cpp
                              ${PROJECT_SOURCE_DIR}/tests/platform/prefs/web/BrowserStoreTest.cpp
                DEPS canopy_platform_prefs)
