#!/usr/bin/env bash
# Builds SDL2 and libepoxy for 64-bit Windows from Debian's own source
# packages, at the upstream versions the Linux build uses, with Debian's
# MinGW-w64 and the cross files kept in cmake/. Prints the install prefix.
#   scripts/build-windows-deps.sh
#
# The sources come through a private deb-src list (the system's package
# lists are left alone): apt checks the signature of the Sources index, and
# every file is checked against the SHA-256 that index gives. Only the
# upstream tarball is built; Debian's patches are for its own Linux build.
#
# The result is cached per machine, under ZARVO_WINDOWS_DEPS_CACHE
# (~/.cache/zarvo/windows-deps unless set), keyed by the two versions and by
# this script and the cross files, so a second make windows reuses it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "build-windows-deps: $*" >&2; }

source_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || { say "$1 is not installed (scripts/install-deps.sh windows)"; exit 1; }
}
sdl_version=$(source_version libsdl2-dev)
epoxy_version=$(source_version libepoxy-dev)

cache_root=${ZARVO_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvo/windows-deps}
recipe=$(cat "$0" "$here/cmake/mingw-w64-x86_64.cmake" "$here/cmake/mingw-w64-x86_64.meson" | sha256sum | cut -c1-12)
prefix="$cache_root/sdl2-${sdl_version}_epoxy-${epoxy_version}_$recipe"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-windeps.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

# The private deb-src list: the same repositories and suites the system's
# own binary lists come from.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed=""
[ -f "$keyring" ] && signed="[signed-by=$keyring] "
apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u |
  while read -r uri suite; do
    echo "deb-src ${signed}$uri $suite main"
  done >"$work/apt/sources.list"
[ -s "$work/apt/sources.list" ] || { say "the system lists no Debian repository to take sources from"; exit 1; }
apt_private=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o APT::Sandbox::User=root)
say "reading Debian's Sources index"
"${apt_private[@]}" update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; say "apt-get update of the deb-src list failed"; exit 1; }

# Fetches the upstream tarball of a source package, checked against the
# index's SHA-256, and unpacks it; prints the folder.
fetch_upstream() {
  local package=$1 version=$2 uri name size hash
  read -r uri name size hash < <("${apt_private[@]}" source --print-uris "$package=$version" 2>/dev/null |
    grep -E "^'.*\.orig\.tar\.[a-z0-9]+' " | head -n 1) ||
    { say "no upstream tarball of $package $version in the Sources index"; exit 1; }
  uri=${uri//\'/}
  case "$hash" in SHA256:*) ;; *) say "$name has no SHA-256 in the index ($hash)"; exit 1 ;; esac
  say "fetching $name"
  /usr/lib/apt/apt-helper download-file "$uri" "$work/src/$name" "$hash" >"$work/fetch-$package.log" 2>&1 ||
    { cat "$work/fetch-$package.log" >&2; say "downloading $name failed"; exit 1; }
  mkdir -p "$work/src/$package"
  tar -xf "$work/src/$name" -C "$work/src/$package" --strip-components=1
  echo "$work/src/$package"
}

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
