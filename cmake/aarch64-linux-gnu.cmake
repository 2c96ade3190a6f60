# Cross-building for 64-bit ARM Linux (a Raspberry Pi 4 or 5 under 64-bit
# Raspberry Pi OS, other arm64 boards) with Debian's g++-aarch64-linux-gnu
# and the arm64 development packages installed beside the machine's own
# (multiarch: libsdl2-dev:arm64, libepoxy-dev:arm64). Programs built here
# run under qemu-user (tests/CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch keeps arm64's libraries in /usr/lib/aarch64-linux-gnu and its
# headers in /usr/include/aarch64-linux-gnu, which the cross compiler
# searches itself; pkg-config reads arm64's .pc files and the shared ones.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
