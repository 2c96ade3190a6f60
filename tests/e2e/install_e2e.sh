#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks what lands where and
# that the desktop's checkers pass its files, starts the installed game from
# another folder through the command on the PATH under X
# (scripts/with-display.sh), closes its help box, checks a screenshot of
# the full-screen picture with game_check, ends it with Esc (status 0), then
# uninstalls and checks that nothing is left.
#   install_e2e.sh BUILD_DIR GAME_CHECK PACKAGING_DIR
# The install writes its own manifest (install_manifest_Unspecified.txt),
# so that of a real install in the same build tree stays as it was.
set -euo pipefail

build=$(cd "$1" && pwd)
check=$(realpath "$2")
packaging=$(realpath "$3")

# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"
# shellcheck source=installed.sh
source "$(dirname "$0")/installed.sh"
need_display install_e2e

scratch_folder zarvo-install-e2e
prefix="$work/prefix"
manifest="$build/install_manifest_Unspecified.txt"
also_remove=("$manifest")

fail() {
  echo "install_e2e: $*" >&2
  for f in out err; do [ -f "$work/$f" ] && { echo "--- game std$f:" >&2; cat "$work/$f" >&2; }; done
  exit 1
}

cmake --install "$build" --prefix "$prefix" --component Unspecified >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "the install failed"; }

# What lands where: the program, its box program and its data together, the command a
# relative link to the program, the desktop entry, the PNG icons, the
# AppStream metadata and the manual page.
libdir=$(cd "$prefix" && dirname "$(find . -path '*/zarvo/zarvo' -type f | sed 's|^\./||')")
[ -n "$libdir" ] || fail "no installed program"
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$work/installed"
sort >"$work/expected" <<LIST
bin/zarvo
$libdir/cube.dat
$libdir/textures/frame.bmp
$libdir/textures/wtbk0.bmp
$libdir/textures/wtbk1.bmp
$libdir/textures/wtbk2.bmp
$libdir/textures/wtbk3.bmp
$libdir/textures/wtbk4.bmp
$libdir/zarvo
$libdir/zarvo-box
share/applications/zarvo.desktop
share/icons/hicolor/256x256/apps/zarvo.png
share/icons/hicolor/32x32/apps/zarvo.png
share/man/man6/zarvo.6
share/metainfo/org.zarvo.Zarvo.metainfo.xml
LIST
diff "$work/expected" "$work/installed" >&2 || fail "the installed files are not the expected ones"
# The manifest (no newline after its last line) names the same files.
{ cat "$manifest"; echo; } | sed -e '/^$/d' -e "s|^$prefix/||" | sort | diff "$work/expected" - >&2 ||
  fail "the manifest does not list exactly the installed files"
check_command_link "$prefix" bin "$libdir"
check_desktop_files "$prefix/share"

# The installed game, started by name from another folder.
export PATH="$prefix/bin:$PATH"
[ "$(command -v zarvo)" = "$prefix/bin/zarvo" ] || fail "zarvo on the PATH is $(command -v zarvo)"
zarvo=zarvo
data="$prefix/$libdir"
play_installed

# Uninstalled: no file or link is left, nor the game's own folder.
cmake -DMANIFEST="$manifest" -DGAME_DIRS="$libdir" -P "$packaging/uninstall.cmake" >"$work/uninstall.log" ||
  { cat "$work/uninstall.log" >&2; fail "the uninstall failed"; }
left=$(find "$prefix" \( -type f -o -type l \))
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$prefix/$libdir" ] || fail "the game's folder $libdir is left after uninstall"
echo "installed, played from $work/elsewhere through the PATH, uninstalled: nothing left"
