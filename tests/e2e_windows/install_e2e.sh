#!/usr/bin/env bash
# The Windows packages as a player gets them, under Wine on the X display
# (scripts/with-display.sh gives the display, scripts/with-wine.sh the
# prefix):
#   all-users     setup.exe /S: the files in Program Files equal to the
#                 zip's, the uninstall entry under HKLM, the Start-menu
#                 shortcut for every user; the game started from the
#                 shortcut plays (help box, Return, the first frame, Esc,
#                 status 0); the entry's quiet uninstall leaves nothing.
#   current-user  the same with /CurrentUser: %LOCALAPPDATA%\Programs\Zarvo,
#                 HKCU, this user's Start menu.
#   zip           the zip unpacked into a scratch folder, zarvo.exe started
#                 from there to its first frame and ended with Esc.
#   install_e2e.sh SETUP.exe ZIP VERSION LINUX_BUILD all-users|current-user|zip
# LINUX_BUILD holds tests/e2e/game_check, which checks the first frame
# against the game's data. With ZARVO_E2E_SHOTS set to a folder, the
# screenshots are kept there.
set -euo pipefail

setup=$1
zip=$2
version=$3
linux_build=$4
case_name=$5
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/wine-run.sh
check=$linux_build/tests/e2e/game_check
# shellcheck source=../e2e/x_windows.sh
source "$here/../e2e/x_windows.sh"
need_display install_e2e
: "${ZARVO_WINEPREFIX:?run under scripts/with-wine.sh}"
[ -x "$check" ] || { echo "install_e2e: $check is missing (build the Linux tree's tests)" >&2; exit 1; }
scratch_folder zarvo-install-e2e

fail() {
  echo "install_e2e $case_name: $*" >&2
  for f in out err reg; do
    [ -s "$work/$f" ] && { echo "--- $f:" >&2; cat "$work/$f" >&2; }
  done
  exit 1
}

step() {  # what: says what is being done, and how long the last step took
  local now
  now=$(date +%s.%N)
  [ -z "${step_started:-}" ] || printf '  (%.1f s)\n' "$(echo "$now - $step_started" | bc)"
  step_started=$now
  [ $# = 0 ] || echo "$*"
}

# A Windows program or one of Wine's, time-boxed, its output in $work/$1
# (Wine's helpers must not hold the test's pipes).
wine_tool() {  # output name, seconds, program, args...
  local name=$1 seconds=$2
  shift 2
  timeout -k 5 "$seconds" "$wine_run" "$@" </dev/null >"$work/$name" 2>&1
}
windows_variable() {  # name: its value as cmd gives it
  wine_tool env 30 cmd /c echo "%$1%" || fail "cmd did not tell %$1%"
  tr -d '\r' <"$work/env"
}
unix_path() { WINEPREFIX=$ZARVO_WINEPREFIX winepath -u "$1" 2>/dev/null; }

# The game up from $zarvo (a command of no arguments): its help box, the
# only window named Zarvo (Wine gives it no dialog type), closed with
# Return; then the main window on the full screen showing the start as
# game_check works it out from the data in $data. Esc then ends it with
# status 0.
play_to_first_frame() {
  launch_game
  local box=""
  for _ in $(seq 1 600); do
    box=$(windows_named Zarvo 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended with no help box up"
    sleep 0.05
  done
  [ -n "$box" ] || fail "no help box titled Zarvo appeared"
  wait_drawn "$box" "$work/help.png"
  keep "$work/help.png" "$case_name-help.png"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_gone "$box"
  main=$(wait_window Zarvo)
  wait_covers_screen "$main"
  wait_scene 0 0 "$work/scene.ppm"
  keep "$work/scene.ppm" "$case_name-first-frame.png"
  local status
  # Esc goes to the window with the keyboard focus: the game's, as a
  # player's click would make it.
  xdotool windowactivate --sync "$main"
  escape_and_wait
  [ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
  echo "help box, Return, the first frame, Esc: status 0"
}

keep() {  # file, name: keeps a screenshot for a person to look at
  if [ -n "${ZARVO_E2E_SHOTS:-}" ]; then
    mkdir -p "$ZARVO_E2E_SHOTS"
    convert "$1" "$ZARVO_E2E_SHOTS/$2"
  fi
}

# The zip unpacked once: what every install must hold, file for file.
unpack_zip() {
  step "unpacking $(basename "$zip")"
  mkdir -p "$work/unzipped"
  timeout -k 5 60 unzip -q "$zip" -d "$work/unzipped" || fail "$zip does not unpack"
  [ "$(ls "$work/unzipped")" = zarvo ] || fail "the zip holds more than the folder zarvo/: $(ls "$work/unzipped")"
  files_in "$work/unzipped/zarvo" >"$work/zip.files"
  for wanted in zarvo.exe SDL2.dll libepoxy-0.dll cube.dat README.txt textures/frame.bmp \
                textures/wtbk{0,1,2,3,4}.bmp licenses/{Zarvo,SDL2,libepoxy}.txt; do
    grep -qx "$wanted" "$work/zip.files" || fail "the zip has no zarvo/$wanted"
  done
  [ "$(wc -l <"$work/zip.files")" = 14 ] || fail "the zip holds other files: $(tr '\n' ' ' <"$work/zip.files")"
  grep -q $'\r$' "$work/unzipped/zarvo/README.txt" || fail "README.txt does not have Windows line ends"
}
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# The uninstall entry's value $2 under key $1, as reg prints it.
reg_value() {  # key, name
  awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); sub(/\r$/, ""); print }' "$work/reg"
}
query_entry() {  # key: the entry into $work/reg; fails as reg does when there is none
  wine_tool reg 60 reg query "$1" /reg:64
}

install_and_play() {  # all|current
  local who=$1 key lnk_dir expected_dir params=/S
  if [ "$who" = all ]; then
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo'
    expected_dir='C:\Program Files\Zarvo'
    lnk_dir='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
  else
    params="/S /CurrentUser"
    key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo'
    local local_app roaming_app
    local_app=$(windows_variable LOCALAPPDATA)
    roaming_app=$(windows_variable APPDATA)
    expected_dir="$local_app\\Programs\\Zarvo"
    lnk_dir="$roaming_app\\Microsoft\\Windows\\Start Menu\\Programs"
  fi
  unpack_zip

  step "installing: $(basename "$setup") $params"
  # shellcheck disable=SC2086
  wine_tool out 180 "$setup" $params || fail "the installer ended with status $?"
  query_entry "$key" || fail "no uninstall entry $key"
  local dir unix_dir
  dir=$(reg_value "$key" InstallLocation)
  [ "$dir" = "$expected_dir" ] || fail "installed into '$dir', expected '$expected_dir'"
  unix_dir=$(unix_path "$dir")
  [ -d "$unix_dir" ] || fail "$dir is not there"
  files_in "$unix_dir" >"$work/installed.files"
  (cat "$work/zip.files"; echo uninstall.exe) | LC_ALL=C sort | diff - "$work/installed.files" >"$work/diff" ||
    fail "the installed files are not the zip's and uninstall.exe: $(cat "$work/diff")"
  while read -r f; do
    cmp -s "$work/unzipped/zarvo/$f" "$unix_dir/$f" || fail "the installed $f differs from the zip's"
  done <"$work/zip.files"
  echo "$dir holds the zip's $(wc -l <"$work/zip.files") files, byte for byte, and uninstall.exe"

  step "the uninstall entry $key"
  local name want got
  while IFS='=' read -r name want; do
    got=$(reg_value "$key" "$name")
    [ "$got" = "$want" ] || fail "$name is '$got', expected '$want'"
  done <<ENTRY
DisplayName=Zarvo
DisplayVersion=$version
Publisher=Zarvo developers
DisplayIcon=$dir\\zarvo.exe,0
NoModify=0x1
NoRepair=0x1
ENTRY
  local uninstall quiet size_kib actual_kib
  uninstall=$(reg_value "$key" UninstallString)
  quiet=$(reg_value "$key" QuietUninstallString)
  case "$uninstall" in "\"$dir\\uninstall.exe\""*) ;; *) fail "UninstallString is '$uninstall'" ;; esac
  case "$quiet" in "\"$dir\\uninstall.exe\" /S"*) ;; *) fail "QuietUninstallString is '$quiet'" ;; esac
  # EstimatedSize is the folder's size in KiB; allow for each file's
  # rounding up to a whole KiB.
  size_kib=$(( $(reg_value "$key" EstimatedSize) ))
  actual_kib=$(( $(find "$unix_dir" -type f -printf '%s\n' | paste -sd+ | bc) / 1024 ))
  [ "$size_kib" -ge "$actual_kib" ] && [ "$size_kib" -le $((actual_kib + 16)) ] ||
    fail "EstimatedSize is $size_kib KiB, the folder holds $actual_kib KiB"
  echo "DisplayName, DisplayVersion, Publisher, DisplayIcon, NoModify, NoRepair as expected; EstimatedSize $size_kib KiB"

  step "the Start-menu shortcut"
  local lnk="$lnk_dir\\Zarvo.lnk" unix_lnk target
  unix_lnk=$(unix_path "$lnk")
  [ -f "$unix_lnk" ] || fail "no shortcut $lnk"
  # A shell link holds its target's full path as text.
  target=$(strings -a "$unix_lnk" | grep -o '[A-Z]:\\.*zarvo\.exe$' | head -n 1)
  [ "$target" = "$dir\\zarvo.exe" ] || fail "the shortcut points at '$target', expected '$dir\\zarvo.exe'"
  echo "$lnk -> $target"

  step "the game started from the shortcut"
  # Started as the shortcut's target, so that its exit status is seen
  # (wine start on the .lnk itself does not wait for the game).
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$wine_run" "$target" >"$work/from-shortcut"
  chmod +x "$work/from-shortcut"
  zarvo=$work/from-shortcut
  data=$unix_dir
  play_to_first_frame

  step "uninstalling: $quiet"
  # The uninstaller copies itself out of the folder and runs from there, so
  # its own end is no sign that it has finished: wait for the entry to go.
  eval "set -- $(printf '%s' "$quiet" | sed 's/\\/\\\\/g')"
  wine_tool out 120 "$@" || fail "the uninstaller ended with status $?"
  for _ in $(seq 1 600); do
    query_entry "$key" || break
    sleep 0.1
  done
  query_entry "$key" && fail "the uninstall entry $key is still there"
  for _ in $(seq 1 100); do
    [ -e "$unix_dir" ] || break
    sleep 0.1
  done
  [ ! -e "$unix_dir" ] || fail "$dir is still there: $(files_in "$unix_dir" | tr '\n' ' ')"
  [ ! -e "$unix_lnk" ] || fail "the shortcut $lnk is still there"
  echo "the folder, the shortcut and the entry are gone"
}

case "$case_name" in
  all-users) install_and_play all ;;
  current-user) install_and_play current ;;
  zip)
    unpack_zip
    step "zarvo.exe started from the unpacked zip"
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$wine_run" "$work/unzipped/zarvo/zarvo.exe" >"$work/from-zip"
    chmod +x "$work/from-zip"
    zarvo=$work/from-zip
    data=$work/unzipped/zarvo
    play_to_first_frame
    ;;
  *)
    echo "install_e2e: unknown case $case_name" >&2
    exit 2
    ;;
esac
step
