# The libraries of the web build, under the names the native build finds them by. Header-only
# libraries come from the machine's Debian packages through folders that hold only links to their
# headers (the machine's /usr/include must stay off the path of the cross compiler); SDL2 is built
# beforehand from Debian's source package, and Bullet's collision module and Ogg Vorbis are
# compiled here from theirs (scripts/web/fetch-sources fetches them, nothing of it is committed).
set(BB_WEB_SOURCES "" CACHE PATH "Where scripts/web/fetch-sources unpacked the source packages")
set(BB_WEB_SDL2 "" CACHE PATH "Install prefix of SDL2 built for the web")
if(NOT IS_DIRECTORY "${BB_WEB_SOURCES}" OR NOT IS_DIRECTORY "${BB_WEB_SDL2}")
  message(FATAL_ERROR "the web build needs BB_WEB_SOURCES and BB_WEB_SDL2 (use make web)")
endif()

# Names a folder of BB_WEB_SOURCES by the package it was unpacked from.
function(bb_web_source_dir package out)
  file(STRINGS "${BB_WEB_SOURCES}/${package}.dir" dir LIMIT_COUNT 1)
  set(${out} "${BB_WEB_SOURCES}/${dir}" PARENT_SCOPE)
endfunction()

# Compiler quirks of this emscripten: exceptions only work as wasm exceptions, and the
# coroutine header is the experimental one (see web/include/coroutine).
# Routines resume each other by symmetric transfer, which needs wasm tail calls.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

# Test-only look-ups of the modules still ask pkg-config; for the web they find nothing.
find_package(PkgConfig REQUIRED)

set(bb_web_headers "${CMAKE_BINARY_DIR}/web-headers")
function(bb_web_header_target target)
  cmake_parse_arguments(H "" "" "LINKS;DEFINES" ${ARGN})
  string(REPLACE "::" "_" lib "${target}")
  file(MAKE_DIRECTORY "${bb_web_headers}/${lib}")
  foreach(link ${H_LINKS})
    get_filename_component(name "${link}" NAME)
    file(CREATE_LINK "${link}" "${bb_web_headers}/${lib}/${name}" SYMBOLIC)
  endforeach()
  add_library(${lib} INTERFACE)
  target_include_directories(${lib} SYSTEM INTERFACE "${bb_web_headers}/${lib}")
  target_compile_definitions(${lib} INTERFACE ${H_DEFINES})
  add_library(${target} ALIAS ${lib})
endfunction()

bb_web_header_target(nlohmann_json::nlohmann_json LINKS /usr/include/nlohmann)
bb_web_header_target(fmt::fmt LINKS /usr/include/fmt DEFINES FMT_HEADER_ONLY)
bb_web_header_target(CLI11::CLI11 LINKS /usr/include/CLI)
file(GLOB stb_headers /usr/include/stb/*.h)
bb_web_header_target(PkgConfig::STB LINKS ${stb_headers})
bb_web_header_target(TinyGLTF::headers LINKS /usr/include/tiny_gltf.h)
# The GL loader's place: WebGL 2 needs none (web/include/epoxy/gl.h).
add_library(bb_web_gl INTERFACE)
target_link_options(bb_web_gl INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
add_library(PkgConfig::EPOXY ALIAS bb_web_gl)
# Emscripten's own OpenAL on Web Audio.
add_library(bb_web_openal INTERFACE)
target_link_libraries(bb_web_openal INTERFACE openal)
add_library(OpenAL::OpenAL ALIAS bb_web_openal)

# SDL2, built by scripts/web/build from Debian's libsdl2 source.
find_package(SDL2 CONFIG REQUIRED PATHS "${BB_WEB_SDL2}/lib/cmake/SDL2" NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

# Bullet's collision module and its maths, as the native build links them.
bb_web_source_dir(bullet bullet_dir)
set(BULLET_INCLUDE_DIRS "${bullet_dir}/src")
file(GLOB_RECURSE bullet_collision_sources "${bullet_dir}/src/BulletCollision/*.cpp")
file(GLOB_RECURSE bullet_math_sources "${bullet_dir}/src/LinearMath/*.cpp")
add_library(LinearMath STATIC ${bullet_math_sources})
add_library(BulletCollision STATIC ${bullet_collision_sources})
foreach(lib LinearMath BulletCollision)
  target_include_directories(${lib} SYSTEM PUBLIC "${bullet_dir}/src")
  target_compile_options(${lib} PRIVATE -w -O2)
endforeach()
target_link_libraries(BulletCollision PUBLIC LinearMath)

# Ogg Vorbis decoding for the audio loader.
bb_web_source_dir(libogg ogg_dir)
bb_web_source_dir(libvorbis vorbis_dir)
set(ogg_config "${CMAKE_BINARY_DIR}/web-ogg/ogg")
file(MAKE_DIRECTORY "${ogg_config}")
set(INCLUDE_INTTYPES_H 1)
set(INCLUDE_STDINT_H 1)
set(INCLUDE_SYS_TYPES_H 1)
set(SIZE16 int16_t)
set(USIZE16 uint16_t)
set(SIZE32 int32_t)
set(USIZE32 uint32_t)
set(SIZE64 int64_t)
set(USIZE64 uint64_t)
configure_file("${ogg_dir}/include/ogg/config_types.h.in" "${ogg_config}/config_types.h" @ONLY)
set(vorbis_lib_sources analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp
  mapping0 mdct psy registry res0 sharedbook smallft synthesis window vorbisfile)
list(TRANSFORM vorbis_lib_sources PREPEND "${vorbis_dir}/lib/")
list(TRANSFORM vorbis_lib_sources APPEND ".c")
add_library(bb_web_vorbisfile STATIC "${ogg_dir}/src/bitwise.c" "${ogg_dir}/src/framing.c"
  ${vorbis_lib_sources})
target_include_directories(bb_web_vorbisfile SYSTEM PUBLIC "${ogg_dir}/include"
  "${CMAKE_BINARY_DIR}/web-ogg" "${vorbis_dir}/include" PRIVATE "${vorbis_dir}/lib")
target_compile_options(bb_web_vorbisfile PRIVATE -w -O2)
add_library(PkgConfig::VORBISFILE ALIAS bb_web_vorbisfile)

# No fontconfig on the web: the page's file system holds the fonts (engine/ui/FontLibrary.cpp).
add_library(bb_web_fontconfig INTERFACE)
add_library(Fontconfig::Fontconfig ALIAS bb_web_fontconfig)
# Web requests go through the browser's fetch (engine/net/NetSystemFetch.cpp).
add_library(bb_web_curl INTERFACE)
target_link_options(bb_web_curl INTERFACE -sFETCH=1)
add_library(CURL::libcurl ALIAS bb_web_curl)
add_library(Threads::Threads INTERFACE IMPORTED)
