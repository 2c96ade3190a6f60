#!/usr/bin/env bash
# Builds SDL2 for the web (WebAssembly, with Debian's emscripten) from
# Debian's own source package, at the upstream version the Linux build
# uses: emscripten's own ports are not to be had, since Debian freezes its
# cache. Prints the install prefix.
#   scripts/build-web-deps.sh
#
# The sources come through a private deb-src list, checked by apt
# (scripts/debian-source.sh). SDL2's configure runs its checks one at a
# time through emcc and takes about two minutes, so the result is cached per
# machine, under ZARVO_WEB_DEPS_CACHE (~/.cache/zarvo/web-deps unless set),
# keyed by the SDL2 and emscripten versions and by these scripts.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "build-web-deps: $*" >&2; }

. "$here/scripts/debian-source.sh"
sdl_version=$(source_version libsdl2-dev)
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten:all 2>/dev/null) ||
  { say "emscripten is not installed (scripts/install-deps.sh web)"; exit 1; }
# Debian's node does not search Debian's own module folder, where emcc's
# modules are.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

cache_root=${ZARVO_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvo/web-deps}
recipe=$(cat "$0" "$here/scripts/debian-source.sh" | sha256sum | cut -c1-12)
prefix="$cache_root/sdl2-${sdl_version}_emscripten-${emscripten_version}_$recipe"
start_build "$prefix"
sdl_src=$(fetch_upstream libsdl2 "$sdl_version")

# A build that stopped half-way left no mark: start again.
rm -rf "$prefix"

# A static library without threads: the game runs on the browser's one
# thread, and yields to it once a frame.
say "building SDL2 $sdl_version for the web (its configure takes a while)"
emcmake cmake -S "$sdl_src" -B "$work/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  >"$work/sdl-configure.log" 2>&1 || { tail -n 40 "$work/sdl-configure.log" >&2; say "SDL2's configure failed"; exit 1; }
cmake --build "$work/sdl-build" -j "$(nproc)" >"$work/sdl-build.log" 2>&1 &&
  cmake --install "$work/sdl-build" >>"$work/sdl-build.log" 2>&1 ||
  { tail -n 40 "$work/sdl-build.log" >&2; say "SDL2's build failed"; exit 1; }

mkdir -p "$prefix/share/licenses"
cp "$sdl_src/LICENSE.txt" "$prefix/share/licenses/SDL2.txt"

touch "$prefix/.complete"
echo "$prefix"
