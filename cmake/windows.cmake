# The Windows build (cross-built with MinGW-w64, cmake/mingw-w64-x86_64.cmake).

# SDL2's pkg-config file on Windows renames main to SDL_main, links SDL's
# own WinMain and makes every program a GUI one. Zarvo has its main (SDL is
# told so, SDL_MAIN_HANDLED, and the windowing layer calls
# SDL_SetMainReady) and each program chooses its own subsystem: the game is
# a GUI program, the tests and tools console ones.
get_target_property(zarvo_sdl_libs PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
list(FILTER zarvo_sdl_libs EXCLUDE REGEX "SDL2main|mingw32")
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_LINK_LIBRARIES "${zarvo_sdl_libs}"
  INTERFACE_LINK_OPTIONS ""
  INTERFACE_COMPILE_OPTIONS ""
  INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)

# The C and C++ runtimes and winpthread linked in, so that the programs need
# no DLL but SDL2's and libepoxy's (import libraries still link as such).
add_link_options(-static)

# The DLLs that ship beside every program.
set(ZARVO_WINDOWS_DLLS ${ZARVO_WINDOWS_DEPS}/bin/SDL2.dll ${ZARVO_WINDOWS_DEPS}/bin/libepoxy-0.dll)
foreach(dll ${ZARVO_WINDOWS_DLLS})
  if(NOT EXISTS ${dll})
    message(FATAL_ERROR "${dll} is missing: build the Windows libraries first (scripts/build-windows-deps.sh)")
  endif()
endforeach()
file(COPY ${ZARVO_WINDOWS_DLLS} DESTINATION ${CMAKE_BINARY_DIR})
