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
#                 a box says why Zarvo goes into a folder of its own there,
#                 the page then shows its Zarvo folder, and Install again
#                 installs there; the other program's files stay.
#   home-folder   /D= the user's home: Zarvo goes into its Zarvo folder,
#                 quickly (the home is never measured), with the files'
#                 EstimatedSize.
#   uninstall-while-playing  the game runs from the install: the uninstaller
#                 ends with status 2 and removes nothing (the entry, the
#                 shortcut and every file stay), the entry's quiet
#                 uninstall too, run as a package manager runs it; once the
#                 game has ended it removes everything, with status 0.
#   second-install  installed with /D= elsewhere, then setup.exe /S again (an
#                 update): into the same folder, nothing in Program Files;
#                 /D= a third folder is refused with status 2; the Directory
#                 page shows the installed folder, and says why when another
#                 is typed.
#   update-per-user  installed with /CurrentUser, then setup.exe /S by an
#                 administrator: the per-user install is updated, no second
#                 Zarvo for every user.
#   unlisted-copy  a copy of the install that no entry names: its
#                 uninstall.exe removes its own files and nothing of the
#                 listed install (its entry, shortcut and files stay).
#   update-while-playing  setup.exe /S while the game runs from the install:
#                 status 2 and no file written; once the game has ended the
#                 update writes the files.
#   update-while-playing-shown  the same with the installer's pages: its box
#                 says "Zarvo is running. Close the game, then choose
#                 Retry."; the game closed and Retry chosen, it installs.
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
# the build's Windows programs that read the installer's boxes and run the
# entry's commands
box_check=$(dirname "$setup")/tests/e2e_windows/box_check.exe
entry_command=$(dirname "$setup")/tests/e2e_windows/entry_command.exe
# shellcheck source=../e2e/x_windows.sh
source "$here/../e2e/x_windows.sh"
need_display install_e2e
: "${ZARVO_WINEPREFIX:?run under scripts/with-wine.sh}"
[ -x "$check" ] || { echo "install_e2e: $check is missing (build the Linux tree's tests)" >&2; exit 1; }
for program in "$box_check" "$entry_command"; do
  [ -f "$program" ] || { echo "install_e2e: $program is not built" >&2; exit 1; }
done
scratch_folder zarvo-install-e2e
# The cases share one Wine prefix, and an install finds the one before it:
# whatever a failed case left (its entries, folders and shortcuts) goes
# when it ends, so that the next case starts with no Zarvo.
forget_installs() {
  local k
  for k in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo' \
           'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo'; do
    timeout -k 5 30 "$wine_run" reg delete "$k" /f /reg:64 </dev/null >/dev/null 2>&1 || true
  done
}
trap 'forget_installs; end_and_clean_up' EXIT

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
  root=${key%%\\*}
  lnk="$lnk_dir\\Zarvo.lnk"
  unix_lnk=$(unix_path "$lnk")
  also_remove+=("$unix_lnk")
}

# setup.exe run silently with $params and any more switches; the folder
# its entry names into $dir and $unix_dir, which must be $1.
install_silently() {  # expected folder, more switches...
  local expected=$1
  shift
  step "installing: $(basename "$setup") $params $*"
  # shellcheck disable=SC2086
  wine_tool out 180 "$setup" $params "$@" || fail "the installer ended with status $?"
  installed_into "$expected"
}
# The entry names folder $1 ($dir, $unix_dir), which holds the zip's files
# and uninstall.exe.
installed_into() {  # expected folder
  query_entry "$key" || fail "no uninstall entry $key"
  dir=$(reg_value "$key" InstallLocation)
  unix_dir=$(unix_path "$dir")
  also_remove+=("$unix_dir")
  [ "$dir" = "$1" ] || fail "installed into '$dir', expected '$1'"
  [ -d "$unix_dir" ] || fail "$dir is not there"
  files_in "$unix_dir" >"$work/installed.files"
  (cat "$work/zip.files"; echo uninstall.exe) | LC_ALL=C sort | diff - "$work/installed.files" >"$work/diff" ||
    fail "the installed files are not the zip's and uninstall.exe: $(cat "$work/diff")"
  echo "installed into $dir"
}

# The entry's quiet uninstall, run as a package manager runs it: its
# status is 0 and the entry has gone when it ends; the folder (emptied by
# a moment later, see zarvo.nsi) and the shortcut must be gone too.
uninstall_quietly() {
  step "uninstalling: the entry's QuietUninstallString"
  quiet_uninstall_status
  [ "$quiet_status" = 0 ] || fail "the quiet uninstall ended with status $quiet_status"
  query_entry "$key" && fail "the uninstall entry $key is still there"
  everything_gone
}
quiet_uninstall_status() {  # into $quiet_status
  quiet_status=0
  wine_tool out 120 "$entry_command" "$root" QuietUninstallString || quiet_status=$?
  tr -d '\r' <"$work/out" | grep '^command: ' || fail "no QuietUninstallString was run"
}
# uninstall.exe started directly, as NSIS starts it: it copies itself out
# of the folder and runs from there, so its own end is no sign that it
# has finished; it is waited for until the entry has gone or the copy
# has ended.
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

# The game started by game_up_from_install closed: its help box with
# Return, then Esc in its window; status 0.
end_the_game() {
  step "the game ended with Esc"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_gone "$box"
  main=$(wait_window Zarvo)
  wait_covers_screen "$main"
  xdotool windowactivate --sync "$main"
  escape_and_wait
  [ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
}

# The installed README.txt made an older version's, so that an update's
# writing it shows.
old_version_readme() {
  printf 'Zarvo 0.9\r\n' >"$unix_dir/README.txt"
}
readme_is_the_zips() {  # after what
  cmp -s "$work/unzipped/zarvo/README.txt" "$unix_dir/README.txt" || fail "after $1, README.txt is not the new one"
  echo "after $1, README.txt is the new version's"
}
# Each installed file's time and size.
stamps() { (cd "$unix_dir" && find . -type f -printf '%T@ %s %p\n' | LC_ALL=C sort); }

# setup.exe with its pages, up to its Directory page ($page); $pid is the
# installer's process.
folder_page_title="Zarvo $version Setup: Installation Folder"
start_setup_shown() {
  timeout -k 5 120 "$wine_run" "$setup" </dev/null >"$work/out" 2>&1 &
  pid=$!
  page=$(wait_window "$folder_page_title")
}
# A folder typed over the page's, then Install (Return).
type_on_folder_page() {  # folder
  xdotool windowactivate --sync "$page" key --clearmodifiers ctrl+a type --delay 20 "$1"
  xdotool key --clearmodifiers Return
}
# Install on the Directory page, then Close on the Completed page: status 0
# and the install in folder $1, checked as install_silently does.
finish_setup_shown() {  # expected folder
  xdotool windowactivate --sync "$page" key --clearmodifiers Return
  done_page=$(wait_window "Zarvo $version Setup: Completed")
  xdotool windowactivate --sync "$done_page" key --clearmodifiers Return
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 0 ] || fail "the installer ended with status $status"
  installed_into "$1"
}
# What the window titled $1 shows, read from Windows' side (box_check), must
# hold the line $2.
read_box() {  # title, line, what it is
  wine_tool box 30 "$box_check" read "$1" || fail "$3 could not be read: $(cat "$work/box")"
  tr -d '\r' <"$work/box" >"$work/box.lines"
  grep -qxF -- "$2" "$work/box.lines" || fail "$3 does not show '$2': $(cat "$work/box.lines")"
  echo "$3 shows '$2'"
}
# The installer's message box ($installer_box): up, and its text and
# buttons exactly those given.
installer_box_says() {  # text, buttons...
  local text=$1 b
  shift
  installer_box=$(wait_window "Zarvo $version Setup")
  wine_tool box 30 "$box_check" read "Zarvo $version Setup" || fail "the installer's box could not be read"
  tr -d '\r' <"$work/box" >"$work/box.lines"
  { echo "text: $text"; for b in "$@"; do echo "button: $b"; done; } | diff - "$work/box.lines" >"$work/diff" ||
    fail "the installer's box does not show what was expected: $(cat "$work/diff")"
  echo "the installer's box: $text ($*)"
}
close_installer_box() {
  xdotool windowactivate --sync "$installer_box" key --clearmodifiers Return
  wait_gone "$installer_box"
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
    start_setup_shown
    type_on_folder_page 'C:\shared'
    # A box says why; the page stays, now showing the Zarvo folder; nothing
    # is written yet.
    installer_box_says 'C:\shared holds other files. So that none of them is overwritten or uninstalled, Zarvo goes into a folder of its own inside it: C:\shared\Zarvo. Choose Install to install there.' 'OK'
    close_installer_box
    read_box "$folder_page_title" 'text: C:\shared\Zarvo' "the Directory page"
    [ ! -e "$shared/Zarvo" ] || fail "Install wrote into the folder before showing it"
    foreign_files_intact "$shared" "with the Zarvo folder shown"
    finish_setup_shown 'C:\shared\Zarvo'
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
    step "the entry's quiet uninstall, as a package manager runs it, while the game runs"
    quiet_uninstall_status
    [ "$quiet_status" = 2 ] || fail "the quiet uninstall ended with status $quiet_status, expected 2"
    every_file_still_there "status 2 from the quiet uninstall"
    end_the_game
    uninstall_quietly
    ;;
  second-install)
    unpack_zip
    kind_of_install all
    install_silently 'C:\Other' '/D=C:\Other'
    old_version_readme
    install_silently 'C:\Other'
    readme_is_the_zips "the update"
    program_files=$(unix_path 'C:\Program Files\Zarvo')
    [ ! -e "$program_files" ] || fail "the update also installed into C:\Program Files\Zarvo"
    echo "the update went into C:\Other; C:\Program Files\Zarvo is not there"
    step "setup.exe /S /D=C:\Third"
    third=$(unix_path 'C:\Third')
    also_remove+=("$third")
    setup_status=0
    wine_tool out 180 "$setup" /S '/D=C:\Third' || setup_status=$?
    [ "$setup_status" = 2 ] || fail "the installer ended with status $setup_status, expected 2"
    [ ! -e "$third" ] || fail "C:\Third was written"
    query_entry "$key" && [ "$(reg_value "$key" InstallLocation)" = 'C:\Other' ] ||
      fail "the entry no longer names C:\Other"
    echo "status 2, C:\Third not made, the entry names C:\Other"
    step "setup.exe with its pages: the Directory page, C:\Third typed on it"
    start_setup_shown
    read_box "$folder_page_title" 'text: C:\Other' "the Directory page"
    type_on_folder_page 'C:\Third'
    installer_box_says "Zarvo is already installed in C:\Other. The new version goes there; to install it in another folder, uninstall Zarvo first." 'OK'
    close_installer_box
    read_box "$folder_page_title" 'text: C:\Other' "the Directory page, again"
    [ ! -e "$third" ] || fail "C:\Third was written"
    finish_setup_shown 'C:\Other'
    [ "$(reg_value "$key" InstallLocation)" = 'C:\Other' ] || fail "the entry no longer names C:\Other"
    [ ! -e "$third" ] && [ ! -e "$program_files" ] || fail "the installer wrote elsewhere than C:\Other"
    uninstall_quietly
    ;;
  update-per-user)
    unpack_zip
    kind_of_install current
    install_silently "$default_dir"
    old_version_readme
    step "setup.exe /S by an administrator, with no /CurrentUser"
    wine_tool out 180 "$setup" /S || fail "the installer ended with status $?"
    installed_into "$default_dir"
    readme_is_the_zips "the update"
    all_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo'
    query_entry "$all_key" && fail "the update made an entry for every user too"
    [ ! -e "$(unix_path 'C:\Program Files\Zarvo')" ] || fail "the update also installed into C:\Program Files\Zarvo"
    echo "the per-user install was updated; no entry for every user, nothing in C:\Program Files\Zarvo"
    uninstall_quietly
    ;;
  unlisted-copy)
    unpack_zip
    kind_of_install all
    install_silently "$default_dir"
    listed_files=$(files_in "$unix_dir")
    copy=$(unix_path 'C:\Unlisted')
    also_remove+=("$copy")
    cp -a "$unix_dir" "$copy"
    step "C:\Unlisted\uninstall.exe /S, a copy no entry names, started directly by an administrator"
    uninstall_and_wait_for_the_entry '"C:\Unlisted\uninstall.exe" /S'
    for _ in $(seq 1 100); do
      [ -e "$copy" ] || break
      sleep 0.1
    done
    [ ! -e "$copy" ] || fail "C:\Unlisted is still there: $(files_in "$copy" | tr '\n' ' ')"
    every_file_still_there "C:\Unlisted gone"
    [ "$(files_in "$unix_dir")" = "$listed_files" ] || fail "the listed install's files changed"
    [ "$(reg_value "$key" InstallLocation)" = "$default_dir" ] || fail "the entry no longer names $default_dir"
    uninstall_quietly
    ;;
  update-while-playing)
    unpack_zip
    kind_of_install all
    install_silently 'C:\Zarvo' '/D=C:\Zarvo'
    old_version_readme
    game_up_from_install
    stamps >"$work/before.stamps"
    step "setup.exe /S while the game runs"
    setup_status=0
    wine_tool out 180 "$setup" /S || setup_status=$?
    [ "$setup_status" = 2 ] || fail "the installer ended with status $setup_status, expected 2"
    stamps | diff "$work/before.stamps" - >"$work/diff" || fail "the installer wrote: $(cat "$work/diff")"
    every_file_still_there "status 2"
    echo "no file was written (each one's time and size as before)"
    end_the_game
    install_silently 'C:\Zarvo'
    readme_is_the_zips "the update once the game had ended"
    uninstall_quietly
    ;;
  update-while-playing-shown)
    unpack_zip
    kind_of_install all
    install_silently 'C:\Zarvo' '/D=C:\Zarvo'
    old_version_readme
    game_up_from_install
    game_pid=$pid
    stamps >"$work/before.stamps"
    step "setup.exe with its pages while the game runs: Install"
    start_setup_shown
    read_box "$folder_page_title" 'text: C:\Zarvo' "the Directory page"
    xdotool windowactivate --sync "$page" key --clearmodifiers Return
    installer_box_says "Zarvo is running. Close the game, then choose Retry." '&Retry' 'Cancel'
    stamps | diff "$work/before.stamps" - >"$work/diff" || fail "the installer wrote: $(cat "$work/diff")"
    echo "no file was written with the box up"
    setup_pid=$pid
    pid=$game_pid
    end_the_game
    pid=$setup_pid
    step "Retry"
    close_installer_box
    finish_setup_shown 'C:\Zarvo'
    readme_is_the_zips "Retry"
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
