#!/usr/bin/env bash
# Installs the game into a temporary prefix, starts the installed game from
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

# What lands where: the program and its data together, the command a
# relative link to the program, the desktop entry, the PNG icons.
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
$libdir/zarvo-256.bmp
$libdir/zarvo.bmp
share/applications/zarvo.desktop
share/icons/hicolor/256x256/apps/zarvo.png
share/icons/hicolor/32x32/apps/zarvo.png
LIST
diff "$work/expected" "$work/installed" >&2 || fail "the installed files are not the expected ones"
# The manifest (no newline after its last line) names the same files.
{ cat "$manifest"; echo; } | sed -e '/^$/d' -e "s|^$prefix/||" | sort | diff "$work/expected" - >&2 ||
  fail "the manifest does not list exactly the installed files"
link=$(readlink "$prefix/bin/zarvo")
case "$link" in /*) fail "the command links to an absolute path: $link" ;; esac
[ "$(cd "$prefix/bin" && readlink -f zarvo)" = "$prefix/$libdir/zarvo" ] || fail "bin/zarvo does not lead to the program"
for side in 32 256; do
  [ "$(identify -format '%m %wx%h' "$prefix/share/icons/hicolor/${side}x${side}/apps/zarvo.png")" = "PNG ${side}x${side}" ] ||
    fail "the ${side}x${side} icon is not a PNG of that size"
done
entry="$prefix/share/applications/zarvo.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Name=Zarvo' 'Exec=zarvo' 'Icon=zarvo'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry has no line $line"
done

# The installed game, started by name from another folder.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
export PATH="$prefix/bin:$PATH"
[ "$(command -v zarvo)" = "$prefix/bin/zarvo" ] || fail "zarvo on the PATH is $(command -v zarvo)"
timeout -k 5 120 zarvo >"$work/out" 2>"$work/err" &
pid=$!
box=$(wait_window Zarvo)
xdotool windowactivate --sync "$box" key --clearmodifiers Return
main=$(wait_window Zarvo "$box")
shot="$work/scene.ppm"
tries=0
until import -window root -depth 8 "ppm:$shot" && "$check" scene "$prefix/$libdir" "$shot" 0 0 >"$work/check" 2>&1; do
  tries=$((tries + 1))
  kill -0 "$pid" 2>/dev/null || fail "the game ended early"
  [ "$tries" -lt 40 ] || { cat "$work/check" >&2; fail "the screen never showed the game's full-screen picture"; }
  sleep 0.1
done
cat "$work/check"
[ "$(size_of "$main")" = "1024x768" ] || fail "the game does not cover the screen: $(size_of "$main")"
xdotool key --clearmodifiers Escape
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
[ ! -s "$work/err" ] || fail "the game wrote to standard error"
cd "$work"

# Uninstalled: no file or link is left, nor the game's own folder.
cmake -DMANIFEST="$manifest" -DGAME_DIR="$libdir" -P "$packaging/uninstall.cmake" >"$work/uninstall.log" ||
  { cat "$work/uninstall.log" >&2; fail "the uninstall failed"; }
left=$(find "$prefix" \( -type f -o -type l \))
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$prefix/$libdir" ] || fail "the game's folder $libdir is left after uninstall"
echo "installed, played from $PWD/elsewhere through the PATH, uninstalled: nothing left"
