#!/usr/bin/env bash
# The Debian package (make deb builds it): its control fields, lintian on it
# and on its .changes (no errors), what lands where once unpacked with
# dpkg -x into a scratch root (the games layout, the data kept in
# /usr/share with links beside the program, the program stripped with its
# debug symbols in the -dbgsym package), the desktop's checkers on its
# files, and the game started through the /usr/games/zarvo link of the
# scratch root under X: the full-screen picture checked with game_check,
# Esc ending it with status 0.
# An arm64 package is played under qemu-user (make test-arm64 runs the
# arm64 build's tests through scripts/with-qemu.sh).
#   deb_e2e.sh PACKAGE.deb GAME_CHECK VERSION
set -euo pipefail

deb=$1
check=$(realpath "$2")
version=$3

# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"
# shellcheck source=installed.sh
source "$(dirname "$0")/installed.sh"
need_display deb_e2e

fail() {
  echo "deb_e2e: $*" >&2
  for f in out err; do [ -f "${work:-}/$f" ] && { echo "--- game std$f:" >&2; cat "$work/$f" >&2; }; done
  exit 1
}
[ -f "$deb" ] || fail "no package at $deb (make deb builds it)"
deb=$(realpath "$deb")
scratch_folder zarvo-deb-e2e

# The architecture is the package's own, as its name gives it
# (zarvo_VERSION_ARCH.deb: this machine's, or arm64 cross-built), and the
# control file must say the same.
arch=$(basename "$deb" .deb)
arch=${arch##*_}
for field in "Package zarvo" "Version $version" "Architecture $arch" "Section games"; do
  read -r name want <<<"$field"
  got=$(dpkg-deb -f "$deb" "$name")
  [ "$got" = "$want" ] || fail "the package's $name is $got, expected $want"
done

# lintian on the package and on the upload beside it: errors fail, the
# rest is shown.
changes="${deb%.deb}.changes"
[ -f "$changes" ] || fail "no $changes beside the package"
status=0
lintian --pedantic -I --fail-on error "$deb" "$changes" >"$work/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian" || true
! grep -q '^E: ' "$work/lintian" || fail "lintian reports errors"
[ "$status" = 0 ] || fail "lintian did not finish (status $status)"

root="$work/root"
dpkg -x "$deb" "$root"
lib=usr/lib/games/zarvo
share=usr/share/games/zarvo
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$work/unpacked"
data_files=(cube.dat textures/frame.bmp textures/wtbk0.bmp textures/wtbk1.bmp textures/wtbk2.bmp textures/wtbk3.bmp
            textures/wtbk4.bmp)
{
  printf '%s\n' usr/games/zarvo $lib/zarvo $lib/zarvo-box usr/share/applications/zarvo.desktop \
    usr/share/doc/zarvo/changelog.gz usr/share/doc/zarvo/copyright \
    usr/share/icons/hicolor/256x256/apps/zarvo.png usr/share/icons/hicolor/32x32/apps/zarvo.png \
    usr/share/lintian/overrides/zarvo usr/share/man/man6/zarvo.6.gz usr/share/metainfo/org.zarvo.Zarvo.metainfo.xml
  for f in "${data_files[@]}"; do printf '%s\n' "$lib/$f" "$share/$f"; done
} | sort >"$work/expected"
diff "$work/expected" "$work/unpacked" >&2 || fail "the package's files are not the expected ones"

# Beside the program, each data file is a relative link to its copy in
# /usr/share.
for f in "${data_files[@]}"; do
  link=$(readlink "$root/$lib/$f") || fail "$lib/$f is not a link"
  case "$link" in /*) fail "$lib/$f links to an absolute path: $link" ;; esac
  [ "$(readlink -f "$root/$lib/$f")" = "$(realpath "$root/$share/$f")" ] || fail "$lib/$f does not lead to $share/$f"
  [ -f "$root/$share/$f" ] && [ ! -L "$root/$share/$f" ] || fail "$share/$f is not a plain file"
done
check_command_link "$root" usr/games "$lib"

# The programs (the game and its box program) stripped, their debug symbols
# in zarvo-dbgsym under their build ids.
dbgsym="$(dirname "$deb")/zarvo-dbgsym_${version}_$arch.deb"
[ -f "$dbgsym" ] || fail "no debug symbols package $dbgsym"
dpkg-deb -c "$dbgsym" >"$work/dbgsym"
for name in zarvo zarvo-box; do
  program="$root/$lib/$name"
  ! readelf -S "$program" | grep -q '\.debug_info' || fail "$name is not stripped"
  id=$(readelf -n "$program" | awk '/Build ID:/ { print $3 }')
  [ -n "$id" ] || fail "$name has no build id"
  grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" "$work/dbgsym" ||
    fail "zarvo-dbgsym has no debug file for $name's build id $id"
done

check_desktop_files "$root/usr/share"

# Played through the link in the scratch root's /usr/games.
zarvo="$root/usr/games/zarvo"
data="$root/$lib"
play_installed
echo "package $deb: lintian without errors, games layout, played through usr/games/zarvo"
