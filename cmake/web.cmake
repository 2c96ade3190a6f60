# The web build: the game compiled to WebAssembly with Debian's emscripten
# (its toolchain file, /usr/share/emscripten/cmake/Modules/Platform/
# Emscripten.cmake), drawing with WebGL2 through SDL2 built for the web by
# scripts/build-web-deps.sh (ZARVO_WEB_DEPS, its install prefix).
set(ZARVO_WEB_DEPS "$ENV{ZARVO_WEB_DEPS}" CACHE PATH "The SDL2 built for the web (scripts/build-web-deps.sh)")
if(NOT EXISTS "${ZARVO_WEB_DEPS}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "ZARVO_WEB_DEPS must name the SDL2 built for the web (make web-tree builds it)")
endif()
# pkg-config reads the web library's file only, never the system's.
set(ENV{PKG_CONFIG_LIBDIR} ${ZARVO_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${ZARVO_WEB_DEPS})

# The game's errors are C++ exceptions, caught where the desktop catches
# them; the picture read-ahead, with no threads to be had, reads in place.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The game runs its own frame loop, and loops inside it (the help box, the
# loading of the cube's geometry, a slice's snap); ASYNCIFY lets each of
# them hand the browser its turn and carry on where it was. Its stack holds
# the calls between main() and the yield: the default 4 KiB is too small
# for the game's deepest nesting. A frame yields until the next animation
# frame (support/browser_turn_web.cpp), an import of the program's own
# (support/browser_turn_web.js) that the runtime's Browser serves.
# The page sees the program's end (its exit status) and its presented
# frames, and keeps the file system for the data package that it loads
# beside the program. The data package is compressed with LZ4
# (file_packager --lz4), which the program's file system reads.
set(ZARVO_WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['zarvo_await_animation_frame']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/support/browser_turn_web.js"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sLZ4=1
  "-sEXPORTED_RUNTIME_METHODS=['FS']")
add_link_options(${ZARVO_WEB_LINK_OPTIONS})
# file_packager's options for every data package: LZ4 (the pictures are
# BMPs; the page's package is 3,370,848 bytes as they are, about 0.7 MB
# packed), read back by the program's file system as the game opens each
# file.
set(ZARVO_PACKAGE_OPTIONS --lz4)

# What a player downloads, as small as emcc makes it without changing what
# the program computes: the code compiled at -O3 (smaller, once ASYNCIFY has
# instrumented it, than compiled for size), the link's optimizer (wasm-opt)
# told to shrink it (-Oz: 1,290,854 bytes of wasm at -O3, 1,245,252), and
# emscripten's small allocator (1,237,438).
add_link_options($<$<CONFIG:Release>:-Oz> -sMALLOC=emmalloc)

# emcc runs on Debian's node, which finds emcc's modules only through
# NODE_PATH: every compile and link of this tree is given it.
set(zarvo_emcc_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${zarvo_emcc_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${zarvo_emcc_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${zarvo_emcc_env})
