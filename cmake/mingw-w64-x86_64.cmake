# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, so that std::thread works). The Windows SDL2 and libepoxy
# that scripts/build-windows-deps.sh builds are found through
# ZARVO_WINDOWS_DEPS (their install prefix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(NOT ZARVO_WINDOWS_DEPS AND DEFINED ENV{ZARVO_WINDOWS_DEPS})
  set(ZARVO_WINDOWS_DEPS $ENV{ZARVO_WINDOWS_DEPS})
endif()
if(ZARVO_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZARVO_WINDOWS_DEPS})
  # pkg-config reads the Windows libraries' files only, never the system's.
  set(ENV{PKG_CONFIG_LIBDIR} ${ZARVO_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
