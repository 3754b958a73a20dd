# Helpers shared by every module's CMakeLists.txt.

set(CANOPY_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
include(${CMAKE_CURRENT_LIST_DIR}/CanopyPackage.cmake)

function(canopy_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wconversion
                                           -Wsign-conversion -Wsuggest-override
                                           -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Locals hiding locals only: clang has no -Wshadow=local, and its -Wshadow also flags members.
    target_compile_options(${target} PRIVATE -Wshadow=local)
    # GCC 12 reports overlaps inside std::string's own inlined copies at high optimisation levels
    # (false positives in the standard library, not in our code).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(EMSCRIPTEN)
    # Emscripten's libc++ 13 has only <experimental/coroutine>, which Coroutine.h takes there; clang 14
    # warns at every coroutine that its support will go in LLVM 15.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
  if(CANOPY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(CANOPY_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(CANOPY_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The test executables labelled "thread": the ThreadSanitizer run builds only these.
add_custom_target(canopy_thread_tests)

# What every test and benchmark smoke run sees, whoever starts it (the test command, a plain `ctest`, an
# IDE): the asset folders, SDL's offscreen video and OpenAL's null device instead of the machine's
# screen and speakers, a small software-rasteriser thread pool, and the sanitizers' options.
set(CANOPY_TEST_ENVIRONMENT
    CANOPY_ASSETS=${PROJECT_SOURCE_DIR}/assets CANOPY_BUILD_ASSETS=${PROJECT_BINARY_DIR}/assets
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2)
if(CANOPY_SANITIZE STREQUAL "address")
  # intercept_tls_get_addr=0: clang 14's runtime takes a dynamic TLS block that malloc placed 16 bytes
  # into a page for the header old glibc put before it, and reads a range to scan from the two words
  # in front; the leak check at exit then faults in its tracer ("Tracer caught signal 11"), now and
  # then, as the GL driver's block lands there or not. Our own thread-locals are static TLS, which is
  # still scanned; only the dlopen'ed modules' blocks (the GL driver's) go unscanned.
  list(APPEND CANOPY_TEST_ENVIRONMENT ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
       LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
elseif(CANOPY_SANITIZE STREQUAL "thread")
  list(APPEND CANOPY_TEST_ENVIRONMENT TSAN_OPTIONS=halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp)
endif()

function(canopy_test_environment test)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${CANOPY_TEST_ENVIRONMENT}"
                                          ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
endfunction()

# Adds every immediate and second-level folder of `root` that holds a CMakeLists.txt.
# The web build leaves out the folders named in CANOPY_WEB_SKIPPED_FOLDERS (relative to `root`).
function(canopy_add_module_folders root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(file IN LISTS lists)
    get_filename_component(dir ${file} DIRECTORY)
    if(EMSCRIPTEN)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/${root} ${dir})
      if(rel IN_LIST CANOPY_WEB_SKIPPED_FOLDERS)
        continue()
      endif()
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# canopy_module(<name> [DEPS ...] [DESKTOP_ONLY files...]) — a library target canopy_<name> built from
# the .cpp files of the current folder; headers are included as "layer/module/File.h" from src/.
# Engine and framework modules are also installed, as Canopy::<layer>_<module> (CanopyPackage.cmake).
# The web build leaves out the DESKTOP_ONLY files and adds the .cpp files of the folder's web/
# subfolder (the browser's side of a platform seam).
function(canopy_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;DESKTOP_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(EMSCRIPTEN)
    foreach(file IN LISTS ARG_DESKTOP_ONLY)
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
    list(APPEND sources ${web_sources})
  endif()
  set(target canopy_${name})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    canopy_module_includes(${target} PUBLIC)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    canopy_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    canopy_module_includes(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  canopy_package_module(${target})
endfunction()

# canopy_test(<name> DEPS ... [LABELS ...] [ASSETS art|sound ...]) — a GoogleTest executable
# canopy_tests_<name> from the .cpp files of the current folder, registered with CTest as one test named
# <name>. The label "thread" puts it in the ThreadSanitizer run. ASSETS names what the tests read from
# the build's generated assets (art: the rasterised SVGs and atlases; sound: the synthesised sounds), so
# that building the test executable alone builds those too.
function(canopy_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS;ASSETS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target canopy_tests_${name})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} canopy_testing GTest::gtest GTest::gmock)
  canopy_warnings(${target})
  add_test(NAME ${name} COMMAND ${target})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    if("thread" IN_LIST ARG_LABELS)
      add_dependencies(canopy_thread_tests ${target})
    endif()
  endif()
  foreach(kind IN LISTS ARG_ASSETS)
    if(kind STREQUAL "art")
      add_dependencies(${target} canopy_assets)
    elseif(kind STREQUAL "sound")
      add_dependencies(${target} canopy_sounds)
    else()
      message(FATAL_ERROR "canopy_test(${name}): ASSETS takes art and sound, not ${kind}")
    endif()
  endforeach()
  canopy_test_environment(${name})
endfunction()

# canopy_bench(<name> DEPS ...) — a Google Benchmark executable canopy_bench_<name>, with a smoke run
# (every benchmark once, briefly) registered with CTest as bench_<name>, labelled "bench".
function(canopy_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target canopy_bench_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  canopy_warnings(${target})
  add_test(NAME bench_${name} COMMAND ${target} --benchmark_min_time=0.01)
  set_tests_properties(bench_${name} PROPERTIES LABELS bench)
  canopy_test_environment(bench_${name})
endfunction()

# True where libFuzzer targets are built: clang builds other than the ThreadSanitizer one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT CANOPY_SANITIZE STREQUAL "thread")
  set(CANOPY_FUZZ ON)
else()
  set(CANOPY_FUZZ OFF)
endif()

# canopy_fuzz_options(<target>) — makes <target> a libFuzzer executable: in the asan preset it has
# AddressSanitizer and UBSan with the whole tree; in another clang build it adds both for itself. Its
# own sources get the coverage instrumentation, so a fuzz target compiles the reader it drives again
# (listed first, the linker then takes nothing of it from the library).
function(canopy_fuzz_options target)
  if(CANOPY_SANITIZE STREQUAL "address")
    set(sanitizers -fsanitize=fuzzer)
  else()
    set(sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  endif()
  target_include_directories(${target} PRIVATE ${CANOPY_SOURCE_ROOT})
  canopy_warnings(${target})
  target_compile_options(${target} PRIVATE ${sanitizers})
  target_link_options(${target} PRIVATE ${sanitizers})
endfunction()
