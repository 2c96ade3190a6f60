#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree in OUT_DIR, so
# that dpkg-buildpackage, which writes its results beside the tree it
# builds, leaves them in OUT_DIR: zarvo_<version>_<arch>.deb, the
# -dbgsym package with the debug symbols, .buildinfo and .changes; then
# lintian checks them.
# With ARCH (arm64), it is cross-built for that architecture
# (dpkg-buildpackage -a; debian/rules builds the asset generator for this
# machine first).
#   scripts/build-deb.sh OUT_DIR JOBS [ARCH]
set -euo pipefail

out=$1
jobs=$2
arch=${3:-$(dpkg --print-architecture)}
top=$(cd "$(dirname "$0")/.." && pwd)

# The package's version is the game's: project() in CMakeLists.txt.
version=$(sed -n 's/^project(zarvo VERSION \([^ )]*\).*/\1/p' "$top/CMakeLists.txt")
packaged=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
if [ "$version" != "$packaged" ]; then
  echo "build-deb: debian/changelog is at $packaged, CMakeLists.txt at $version; add a changelog entry" >&2
  exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
tree="$out/zarvo-$version-$arch"
rm -rf "$tree"
mkdir "$tree"
# The source as a fresh clone has it: no build trees, no VCS metadata.
tar -C "$top" --exclude-vcs --exclude='./build*' --exclude=./out --exclude=./.cache --exclude=./run -cf - . |
  tar -C "$tree" -xf -
(cd "$tree" && dpkg-buildpackage -us -uc -b -a"$arch" -j"$jobs")
rm -rf "$tree"
# lintian over all that was built (the .changes names it all); an error fails.
changes="$out/zarvo_${version}_$arch.changes"
status=0
lintian --fail-on error "$changes" >"$out/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$out/lintian.log" || true
# A package lintian rejects is not left for make to take as up to date.
[ "$status" = 0 ] || { rm -f "${changes%.changes}.deb"; echo "build-deb: lintian finds errors in $changes (status $status)" >&2; exit 1; }
echo "build-deb: ${changes%.changes}.deb"
