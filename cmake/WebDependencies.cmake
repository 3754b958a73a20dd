# Third-party libraries for the WebAssembly build (emscripten), in place of Dependencies.cmake.
#
# The targets carry the desktop build's names so the modules link the same way on both:
# - header-only libraries (nlohmann/json, CLI11, spdlog with fmt, stb) come from Debian's headers,
#   reached through a folder of links so the host's own C headers stay out of the wasm build;
# - Box2D and FreeType are compiled here from the Debian source packages that scripts/web.sh unpacks
#   (CANOPY_WEB_THIRD_PARTY);
# - the window, input and GL context are emscripten's html5 API and WebGL 2 (the SDL2 and EGL names
#   stand for those), sound is emscripten's OpenAL on Web Audio, and the preferences store is the
#   browser's storage (no SQLite);
# - networking (Asio, OpenSSL, curl) stays out of the web build: src/net is not added.
set(CANOPY_WEB_THIRD_PARTY "" CACHE PATH "Unpacked Debian sources of Box2D and FreeType")
set(CANOPY_WEB_BUNDLE "" CACHE PATH "What the data file carries, gathered by tools/web/stage.py")
if(NOT IS_DIRECTORY "${CANOPY_WEB_THIRD_PARTY}/box2d" OR NOT IS_DIRECTORY "${CANOPY_WEB_THIRD_PARTY}/freetype")
  message(FATAL_ERROR "CANOPY_WEB_THIRD_PARTY must hold box2d/ and freetype/ (scripts/web.sh unpacks them)")
endif()

set(web_include ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir nlohmann CLI spdlog fmt stb)
  if(NOT EXISTS ${web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${web_include})
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${web_include})
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)

# stb: headers plus one translation unit of our own holding the implementations the engine uses.
add_library(canopy_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.c)
target_include_directories(canopy_stb SYSTEM PUBLIC ${web_include}/stb)

# Box2D from its Debian source package.
set(box2d_dir ${CANOPY_WEB_THIRD_PARTY}/box2d)
file(GLOB_RECURSE box2d_sources CONFIGURE_DEPENDS ${box2d_dir}/src/*.cpp)
add_library(canopy_web_box2d STATIC ${box2d_sources})
target_include_directories(canopy_web_box2d SYSTEM PUBLIC ${box2d_dir}/include PRIVATE ${box2d_dir}/src)
target_compile_options(canopy_web_box2d PRIVATE -w)
add_library(box2d::box2d ALIAS canopy_web_box2d)

# FreeType from its Debian source package, through its own build with every optional codec off.
set(FT_DISABLE_ZLIB ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BZIP2 ON CACHE BOOL "" FORCE)
set(FT_DISABLE_PNG ON CACHE BOOL "" FORCE)
set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BROTLI ON CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
add_subdirectory(${CANOPY_WEB_THIRD_PARTY}/freetype ${PROJECT_BINARY_DIR}/freetype EXCLUDE_FROM_ALL)
target_compile_options(freetype PRIVATE -w)
add_library(PkgConfig::FREETYPE ALIAS freetype)

# emscripten's html5 API and WebGL 2 take the places of SDL2, GL ES and EGL; the link options that
# select them are on the program (src/app/game).
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
# OpenAL is emscripten's own, over Web Audio; the browser lets it sound from the first tap on.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# emscripten turns C++ exceptions off by default; the engine reports failures with them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Folders of src/ that have no place in the browser: the network layer and the programs that need it
# or a desktop of their own.
set(CANOPY_WEB_SKIPPED_FOLDERS net app/netprobe app/demo app/showcase app/skeletonsheet)

# canopy_web_program(<target>) — links a program for the page in src/app/game/web/index.html: WebGL 2
# only, the heap free to grow, and the game's files packed into <target>.data, which the page loads
# before main runs: the folder scripts/web.sh gathers (tools/web/stage.py: our assets and the host
# build's generated art, the sounds encoded for the browser, the font cut to the game's characters),
# laid out as the game finds them.
function(canopy_web_program target)
  if(NOT IS_DIRECTORY "${CANOPY_WEB_BUNDLE}/assets")
    message(FATAL_ERROR "CANOPY_WEB_BUNDLE must name the folder tools/web/stage.py gathers")
  endif()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0 -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
    "SHELL:--preload-file ${CANOPY_WEB_BUNDLE}@/")
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CANOPY_WEB_BUNDLE}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed})
endfunction()

# The art and the sounds are made by the host build (scripts/web.sh builds it first); the programs' dependency on it
# has nothing to do here.
add_custom_target(canopy_assets)
add_custom_target(canopy_sounds)
