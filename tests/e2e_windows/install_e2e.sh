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
#   zip-no-display  zarvo.exe from the zip with no X display: one line
#                 naming the cause, status 1.
#   foreign-folder  /D= a folder that holds another program's README.txt,
#                 SDL2.dll, uninstall.exe and licenses\SDL2.txt: Zarvo goes
#                 into its Zarvo folder; the install and the uninstall leave
#                 those files as they were.
#   typed-folder  the same folder typed on the installer's Directory page:
#                 the page then shows its Zarvo folder, and Install again
#                 installs there; the other program's files stay.
#   home-folder   /D= the user's home: Zarvo goes into its Zarvo folder,
#                 quickly (the home is never measured), with the files'
#                 EstimatedSize.
#   uninstall-while-playing  the game runs from the install: the uninstaller
#                 ends with status 2 and removes nothing (the entry, the
#                 shortcut and every file stay), the quiet uninstall too;
#                 once the game has ended it removes everything.
#   per-user-by-admin  installed with /CurrentUser, then uninstall.exe /S
#                 started directly (no /CurrentUser): this user's entry, the
#                 shortcut and the folder all go.
#   install_e2e.sh SETUP.exe ZIP VERSION LINUX_BUILD CASE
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

# Where an install for all users (all) or for this user (current) puts
# its entry and its shortcut, and the folder it takes without /D=: into
# $key, $lnk_dir, $default_dir; $params are setup.exe's switches.
kind_of_install() {  # all|current
  if [ "$1" = all ]; then
    params=/S
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo'
    default_dir='C:\Program Files\Zarvo'
    lnk_dir='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
  else
    params="/S /CurrentUser"
    key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo'
    default_dir="$(windows_variable LOCALAPPDATA)\\Programs\\Zarvo"
    lnk_dir="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
  fi
  lnk="$lnk_dir\\Zarvo.lnk"
  unix_lnk=$(unix_path "$lnk")
}

# setup.exe run silently with $params and any more switches; the folder
# its entry names into $dir and $unix_dir, which must be $1.
install_silently() {  # expected folder, more switches...
  local expected=$1
  shift
  step "installing: $(basename "$setup") $params $*"
  # shellcheck disable=SC2086
  wine_tool out 180 "$setup" $params "$@" || fail "the installer ended with status $?"
  query_entry "$key" || fail "no uninstall entry $key"
  dir=$(reg_value "$key" InstallLocation)
  [ "$dir" = "$expected" ] || fail "installed into '$dir', expected '$expected'"
  unix_dir=$(unix_path "$dir")
  [ -d "$unix_dir" ] || fail "$dir is not there"
  files_in "$unix_dir" >"$work/installed.files"
  (cat "$work/zip.files"; echo uninstall.exe) | LC_ALL=C sort | diff - "$work/installed.files" >"$work/diff" ||
    fail "the installed files are not the zip's and uninstall.exe: $(cat "$work/diff")"
  echo "installed into $dir"
}

# The entry's quiet uninstall, waited for until the entry has gone (the
# uninstaller copies itself out of the folder and runs from there, so its
# own end is no sign that it has finished); then the folder and the
# shortcut must be gone too.
uninstall_quietly() {
  local quiet
  query_entry "$key" || fail "no uninstall entry $key"
  quiet=$(reg_value "$key" QuietUninstallString)
  step "uninstalling: $quiet"
  uninstall_and_wait_for_the_entry "$quiet"
  query_entry "$key" && fail "the uninstall entry $key is still there"
  everything_gone
}
uninstall_and_wait_for_the_entry() {  # command line
  eval "set -- $(printf '%s' "$1" | sed 's/\\/\\\\/g')"
  wine_tool out 120 "$@" || fail "the uninstaller ended with status $?"
  for _ in $(seq 1 600); do
    query_entry "$key" || break
    uninstaller_copy_runs || break
    sleep 0.1
  done
}
# Whether the copy the uninstaller runs from (Au_.exe in the temporary
# folder) still runs in this prefix.
uninstaller_copy_runs() {
  local p
  for p in $(pgrep -f 'Au_\.exe' || true); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$ZARVO_WINEPREFIX" && return 0
  done
  return 1
}
everything_gone() {
  for _ in $(seq 1 100); do
    [ -e "$unix_dir" ] || break
    sleep 0.1
  done
  [ ! -e "$unix_dir" ] || fail "$dir is still there: $(files_in "$unix_dir" | tr '\n' ' ')"
  [ ! -e "$unix_lnk" ] || fail "the shortcut $lnk is still there"
  echo "the folder, the shortcut and the entry are gone"
}

# EstimatedSize is the folder's size in KiB; allow for each file's
# rounding up to a whole KiB.
estimated_size_is_the_folders() {
  size_kib=$(( $(reg_value "$key" EstimatedSize) ))
  actual_kib=$(( $(find "$unix_dir" -type f -printf '%s\n' | paste -sd+ | bc) / 1024 ))
  [ "$size_kib" -ge "$actual_kib" ] && [ "$size_kib" -le $((actual_kib + 16)) ] ||
    fail "EstimatedSize is $size_kib KiB, the folder holds $actual_kib KiB"
}

install_and_play() {  # all|current
  kind_of_install "$1"
  unpack_zip
  install_silently "$default_dir"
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
  local uninstall quiet
  uninstall=$(reg_value "$key" UninstallString)
  quiet=$(reg_value "$key" QuietUninstallString)
  case "$uninstall" in "\"$dir\\uninstall.exe\""*) ;; *) fail "UninstallString is '$uninstall'" ;; esac
  case "$quiet" in "\"$dir\\uninstall.exe\" /S"*) ;; *) fail "QuietUninstallString is '$quiet'" ;; esac
  estimated_size_is_the_folders
  echo "DisplayName, DisplayVersion, Publisher, DisplayIcon, NoModify, NoRepair as expected; EstimatedSize $size_kib KiB"

  step "the Start-menu shortcut"
  local target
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

  uninstall_quietly
}

# Another program's files, in a folder given to the installer: each name
# one Zarvo's install or uninstall could take, each file's content its own.
foreign_files=(README.txt SDL2.dll uninstall.exe 'licenses/SDL2.txt')
lay_foreign_files() {  # unix folder
  local f
  for f in "${foreign_files[@]}"; do
    mkdir -p "$(dirname "$1/$f")"
    printf 'another program'"'"'s %s\r\n' "$f" >"$1/$f"
  done
  foreign_sums "$1" >"$work/foreign.sums"
}
foreign_sums() {  # unix folder: its files outside Zarvo's folder, with their sums
  (cd "$1" && find . -path ./Zarvo -prune -o -type f -exec md5sum {} + | LC_ALL=C sort)
}
foreign_files_intact() {  # unix folder, when
  foreign_sums "$1" | diff "$work/foreign.sums" - >"$work/diff" ||
    fail "$2, the other program's files changed: $(cat "$work/diff")"
  echo "$2, the other program's $(wc -l <"$work/foreign.sums") files are there as they were"
}

# The game started from the install, up to its help box; $pid is its
# process.
game_up_from_install() {
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$wine_run" "$dir\\zarvo.exe" >"$work/from-install"
  chmod +x "$work/from-install"
  zarvo=$work/from-install
  launch_game
  box=$(wait_window Zarvo)
  echo "the game is up (its help box)"
}

every_file_still_there() {  # when
  query_entry "$key" || fail "$1, the uninstall entry $key has gone"
  [ -e "$unix_lnk" ] || fail "$1, the shortcut $lnk has gone"
  files_in "$unix_dir" | diff "$work/installed.files" - >"$work/diff" ||
    fail "$1, the install changed: $(cat "$work/diff")"
  echo "$1: the entry, the shortcut and all $(wc -l <"$work/installed.files") files are there"
}

case "$case_name" in
  all-users) install_and_play all ;;
  zip-no-display)
    unpack_zip
    step "zarvo.exe from the unpacked zip with no X display"
    status=0
    (unset DISPLAY; timeout -k 5 60 "$wine_run" "$work/unzipped/zarvo/zarvo.exe" </dev/null >"$work/out" 2>"$work/err") ||
      status=$?
    [ "$status" = 1 ] || fail "status $status, expected 1"
    # Which of two causes it meets depends on whether Wine's own desktop
    # came up with a display: either is one line that names it.
    tr -d '\r' <"$work/err" >"$work/line"
    grep -qxF -e 'zarvo: cannot open the display: there is no desktop to show a window on' \
              -e 'zarvo: cannot open the display: the desktop does not answer (No displays available)' "$work/line" &&
      [ "$(wc -l <"$work/line")" = 1 ] || fail "the game's words are not one line naming the cause"
    echo "status 1 and the line: $(cat "$work/line")"
    ;;
  foreign-folder)
    unpack_zip
    kind_of_install all
    shared=$(unix_path 'C:\shared')
    also_remove+=("$shared")
    lay_foreign_files "$shared"
    install_silently 'C:\shared\Zarvo' '/D=C:\shared'
    foreign_files_intact "$shared" "after the install"
    uninstall_quietly
    foreign_files_intact "$shared" "after the uninstall"
    ;;
  typed-folder)
    unpack_zip
    kind_of_install all
    shared=$(unix_path 'C:\shared')
    also_remove+=("$shared")
    lay_foreign_files "$shared"
    step "setup.exe with its pages: C:\shared typed on the Directory page, then Install"
    timeout -k 5 120 "$wine_run" "$setup" </dev/null >"$work/out" 2>&1 &
    pid=$!
    page=$(wait_window "Zarvo $version Setup: Installation Folder")
    xdotool windowactivate --sync "$page" key --clearmodifiers ctrl+a type --delay 20 'C:\shared'
    xdotool key --clearmodifiers Return
    # The page stays, now showing the Zarvo folder; nothing is written yet.
    sleep 2
    [ -n "$(windows_named "Zarvo $version Setup: Installation Folder")" ] || fail "the Directory page did not stay"
    [ ! -e "$shared/Zarvo" ] || fail "Install wrote into the folder before showing it"
    foreign_files_intact "$shared" "with the Zarvo folder shown"
    xdotool windowactivate --sync "$page" key --clearmodifiers Return
    done_page=$(wait_window "Zarvo $version Setup: Completed")
    xdotool windowactivate --sync "$done_page" key --clearmodifiers Return
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" = 0 ] || fail "the installer ended with status $status"
    query_entry "$key" || fail "no uninstall entry $key"
    dir=$(reg_value "$key" InstallLocation)
    [ "$dir" = 'C:\shared\Zarvo' ] || fail "installed into '$dir', expected 'C:\shared\Zarvo'"
    unix_dir=$(unix_path "$dir")
    echo "installed into $dir"
    foreign_files_intact "$shared" "after the install"
    uninstall_quietly
    foreign_files_intact "$shared" "after the uninstall"
    ;;
  home-folder)
    unpack_zip
    kind_of_install all
    home=$(windows_variable USERPROFILE)
    # a home with more in it than the game: the size must not come from it
    unix_home=$(unix_path "$home")
    head -c 20000000 /dev/zero >"$unix_home/big.bin"
    started=$(date +%s)
    install_silently "$home\\Zarvo" "/D=$home"
    took=$(( $(date +%s) - started ))
    [ "$took" -le 60 ] || fail "the install took $took s"
    estimated_size_is_the_folders
    [ -f "$unix_home/big.bin" ] || fail "the home's own file has gone"
    echo "in $took s; EstimatedSize $size_kib KiB for the $actual_kib KiB installed"
    uninstall_quietly
    [ -f "$unix_home/big.bin" ] || fail "the home's own file has gone"
    ;;
  uninstall-while-playing)
    unpack_zip
    kind_of_install all
    # a folder with no space in its name: the uninstaller takes _?= only
    # unquoted, and Wine quotes an argument with spaces
    install_silently 'C:\Zarvo' '/D=C:\Zarvo'
    game_up_from_install
    step "the uninstaller in its folder, silently, while the game runs"
    ustatus=0
    wine_tool out 120 "$dir\\uninstall.exe" /S /AllUsers "_?=$dir" || ustatus=$?
    [ "$ustatus" = 2 ] || fail "the uninstaller ended with status $ustatus, expected 2"
    every_file_still_there "status 2"
    step "the entry's quiet uninstall while the game runs"
    uninstall_and_wait_for_the_entry "$(reg_value "$key" QuietUninstallString)"
    every_file_still_there "after the quiet uninstall"
    step "the game ended with Esc"
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
    wait_gone "$box"
    main=$(wait_window Zarvo)
    wait_covers_screen "$main"
    xdotool windowactivate --sync "$main"
    escape_and_wait
    [ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
    uninstall_quietly
    ;;
  per-user-by-admin)
    unpack_zip
    kind_of_install current
    install_silently "$default_dir"
    step "uninstall.exe /S started directly by an administrator"
    uninstall_and_wait_for_the_entry "\"$dir\\uninstall.exe\" /S"
    query_entry "$key" && fail "this user's uninstall entry $key is still there"
    everything_gone
    ;;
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
