# Third-party libraries, all from Debian packages installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# Xlib for the window tests, which look at the window from the X server's side.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
find_package(box2d REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# stb ships headers plus one shared library and a pkg-config file, no CMake config.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(canopy_stb INTERFACE)
target_link_libraries(canopy_stb INTERFACE PkgConfig::STB)

# Standalone Asio is header-only. It decides between std::aligned_alloc/free and operator new/delete
# for its handler memory by whether the standard library's configuration was seen before its own, so
# two files including in different orders would free with one what the other allocated: the choice is
# made here once for every file.
add_library(canopy_asio INTERFACE)
target_compile_definitions(canopy_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_HAS_STD_ALIGNED_ALLOC=1)
target_link_libraries(canopy_asio INTERFACE Threads::Threads)
if(CANOPY_SANITIZE STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ warns that ThreadSanitizer cannot see Asio's standalone fences; the warning is expected.
  target_compile_options(canopy_asio INTERFACE -Wno-tsan)
endif()
