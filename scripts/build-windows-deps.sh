#!/usr/bin/env bash
# Builds SDL2 and libepoxy for 64-bit Windows from Debian's own source
# packages, at the upstream versions the Linux build uses, with Debian's
# MinGW-w64 and the cross files kept in cmake/. Prints the install prefix.
#   scripts/build-windows-deps.sh
#
# The sources come through a private deb-src list, checked by apt
# (scripts/debian-source.sh).
#
# The result is cached per machine, under ZARVO_WINDOWS_DEPS_CACHE
# (~/.cache/zarvo/windows-deps unless set), keyed by the two versions and by
# these scripts and the cross files, so a second make windows reuses it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "build-windows-deps: $*" >&2; }

. "$here/scripts/debian-source.sh"
sdl_version=$(source_version libsdl2-dev)
epoxy_version=$(source_version libepoxy-dev)

cache_root=${ZARVO_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvo/windows-deps}
recipe=$(cat "$0" "$here/scripts/debian-source.sh" "$here/cmake/mingw-w64-x86_64.cmake" "$here/cmake/mingw-w64-x86_64.meson" | sha256sum | cut -c1-12)
prefix="$cache_root/sdl2-${sdl_version}_epoxy-${epoxy_version}_$recipe"
start_build "$prefix"

sdl_src=$(fetch_upstream libsdl2 "$sdl_version")
epoxy_src=$(fetch_upstream libepoxy "$epoxy_version")

# A build that stopped half-way left no mark: start again.
rm -rf "$prefix"
jobs=$(nproc)

say "building SDL2 $sdl_version for Windows"
cmake -S "$sdl_src" -B "$work/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  >"$work/sdl-configure.log" 2>&1 || { tail -n 40 "$work/sdl-configure.log" >&2; say "SDL2's configure failed"; exit 1; }
cmake --build "$work/sdl-build" -j "$jobs" >"$work/sdl-build.log" 2>&1 &&
  cmake --install "$work/sdl-build" >>"$work/sdl-build.log" 2>&1 ||
  { tail -n 40 "$work/sdl-build.log" >&2; say "SDL2's build failed"; exit 1; }

say "building libepoxy $epoxy_version for Windows"
meson setup "$work/epoxy-build" "$epoxy_src" --cross-file "$here/cmake/mingw-w64-x86_64.meson" \
  --prefix "$prefix" --libdir lib --buildtype release -Ddefault_library=shared -Dtests=false -Ddocs=false \
  -Dglx=no -Degl=no -Dx11=false >"$work/epoxy-configure.log" 2>&1 ||
  { tail -n 40 "$work/epoxy-configure.log" >&2; say "libepoxy's configure failed"; exit 1; }
ninja -C "$work/epoxy-build" -j "$jobs" install >"$work/epoxy-build.log" 2>&1 ||
  { tail -n 40 "$work/epoxy-build.log" >&2; say "libepoxy's build failed"; exit 1; }

# The licences travel with the DLLs.
mkdir -p "$prefix/share/licenses"
cp "$sdl_src/LICENSE.txt" "$prefix/share/licenses/SDL2.txt"
cp "$epoxy_src/COPYING" "$prefix/share/licenses/libepoxy.txt"

touch "$prefix/.complete"
echo "$prefix"
