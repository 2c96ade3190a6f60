#!/usr/bin/env bash
# Plays the real zarvo.exe under Wine on the X display (scripts/with-display.sh
# gives the display and the window manager, scripts/with-wine.sh the Wine
# prefix) and checks it against the Linux build of the same game: the help
# box's text as Windows holds it, the start's pictures on the screen and in
# the device's target equal to the Linux program's (on OpenGL, which
# zarvo.exe takes first, byte for byte; on Direct3D 9, which it takes where
# OpenGL stops at 3.1, within one 16-bit step on all but 0.01 % of the
# pixels), Esc ending it with status 0, a missing picture or textures
# folder reported in a box and status 1, and with neither Direct3D 9 nor OpenGL 3.3 the failure box
# and status 1.
#   wine_game_e2e.sh WIN_BUILD LINUX_BUILD help|first-frames-screen|first-frames-screen-d3d9|
#                    first-frames-target|first-frames-target-d3d9|escape|wtbk3-missing|frame-missing|textures-missing|no-device
# WIN_BUILD holds zarvo.exe, its DLLs and data, first_frames.exe, and
# tests/e2e_windows/ (box_check.exe, zarvo-under-wine); LINUX_BUILD holds
# zarvo, first_frames and tests/e2e/game_check. With ZARVO_E2E_SHOTS set to
# a folder, the screenshots compared are kept there.
set -euo pipefail

win_build=$1
linux_build=$2
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/wine-run.sh
box_check=$win_build/tests/e2e_windows/box_check.exe
step_compare=$win_build/tests/e2e_windows/step_compare.exe
screen_size=$win_build/tests/e2e_windows/screen_size.exe
zarvo=$win_build/tests/e2e_windows/zarvo-under-wine
check=$linux_build/tests/e2e/game_check
data=$win_build
# shellcheck source=../e2e/x_windows.sh
source "$here/../e2e/x_windows.sh"
need_display wine_game_e2e
: "${ZARVO_WINEPREFIX:?run under scripts/with-wine.sh}"
for program in "$linux_build/zarvo" "$linux_build/first_frames" "$check" "$box_check" "$step_compare" \
               "$screen_size" "$win_build/first_frames.exe"; do
  [ -x "$program" ] || { echo "wine_game_e2e: $program is not built (the Linux tree needs its tests built)" >&2; exit 1; }
done

scratch_folder zarvo-wine-e2e

fail() {
  echo "wine_game_e2e $case_name: $*" >&2
  for f in out err box; do
    [ -f "$work/$f" ] && { echo "--- $f:" >&2; cat "$work/$f" >&2; }
  done
  exit 1
}

keep() {  # file name: keeps a screenshot for a person to look at
  if [ -n "${ZARVO_E2E_SHOTS:-}" ]; then
    mkdir -p "$ZARVO_E2E_SHOTS"
    convert "$1" "$ZARVO_E2E_SHOTS/$2"
  fi
}

# Runs a Windows program of the build in the game's prefix; its output in
# $work/$1 (Wine's helpers must not hold the test's pipes).
wine_tool() {  # output name, program.exe, args...
  local name=$1
  shift
  timeout -k 5 60 "$wine_run" "$@" </dev/null >"$work/$name" 2>&1
}

# The one box up titled Zarvo: Wine marks it as an ordinary window, so it is
# told from the main window by being the only viewable window of that name
# while the main window is hidden (before set-up, and after the shutdown
# unloaded it). With a height, only a box lower than that counts: the ids of
# a new box may be the old one's.
wait_box() {  # [lower than]
  local below=${1:-} id
  for _ in $(seq 1 400); do
    for id in $(windows_named Zarvo); do
      [ -z "$below" ] || [ "$(height_of "$id")" -lt "$below" ] || continue
      echo "$id"
      return 0
    done
    kill -0 "$pid" 2>/dev/null || fail "the game ended with no box up"
    sleep 0.05
  done
  fail "no box titled Zarvo${below:+ lower than $below px} appeared"
}

close_box() {  # id
  xdotool windowactivate --sync "$1" key --clearmodifiers Return
  wait_gone "$1"
}

# Reads the help box from Windows' side: its four lines and its OK.
check_help_box() {  # id
  wine_tool box "$box_check" help || fail "the help box does not show the help text"
  cat "$work/box"
  [ "$(windows_named Zarvo | wc -l)" = 1 ] || fail "more than the help box is on screen"
}

# Starts the program in $zarvo, reads and closes the help box, waits for the
# start on the full screen.
play() {
  launch_game
  local box
  box=$(wait_box)
  check_help_box "$box"
  close_box "$box"
  main=$(wait_window Zarvo)
  wait_covers_screen "$main"
  wait_scene 0 0 "$work/scene.ppm"
}

# Screenshots of the start until each of the highlight's five brightnesses
# has shown in two of them (a picture seen once could be one caught while
# a frame reached the screen); each such picture's checksum on a line of
# $2, the pictures themselves in folder $1.
collect_start_pictures() {  # folder, list file
  local sum n=0
  mkdir -p "$1"
  : >"$2"
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended early"
    shoot_ppm "$work/shot.ppm"
    sum=$(md5sum <"$work/shot.ppm" | cut -c1-32)
    if [ ! -f "$1/$sum.ppm" ]; then
      cp "$work/shot.ppm" "$1/$sum.ppm"
    elif ! grep -qx "$sum" "$2"; then
      echo "$sum" >>"$2"
      n=$((n + 1))
      [ "$n" = 5 ] && return 0
    fi
  done
  fail "the start did not show five pictures twice each (saw $n)"
}

# What zarvo.exe's run in both_starts gets in its environment besides.
both_starts_windows_env=()

# Windows' name of a file here.
win_path() { winepath -w "$1" 2>/dev/null; }

# Whether picture $1 is within one 16-bit step of picture $2 on all but
# 0.01 % of the pixels (step_compare); its line in $work/steps.
within_a_step() {  # picture, picture
  wine_tool steps "$step_compare" "$(win_path "$1")" "$(win_path "$2")"
}

# The Linux program's start and then zarvo.exe's, on the same screen, the
# pictures of each in $work/linux and $work/windows, their checksums in
# $work/linux.sums and $work/windows.sums.
both_starts() {
  local windows_zarvo=$zarvo
  zarvo=$linux_build/zarvo
  start_playing
  collect_start_pictures "$work/linux" "$work/linux.sums"
  quit_with_status_0
  zarvo=$windows_zarvo
  [ "${#both_starts_windows_env[@]}" = 0 ] || export "${both_starts_windows_env[@]}"
  play
  collect_start_pictures "$work/windows" "$work/windows.sums"
  quit_with_status_0
}

quit_with_status_0() {
  local status
  escape_and_wait
  [ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
}

# A folder of the game's own for a bad file: the program, its DLLs and data.
game_copy() {
  app="$work/app"
  mkdir -p "$app"
  cp "$win_build"/zarvo.exe "$win_build"/*.dll "$win_build/cube.dat" "$app/"
  cp -r "$win_build/textures" "$app/"
  zarvo="$work/zarvo-copy"
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$wine_run" "$app/zarvo.exe" >"$zarvo"
  chmod +x "$zarvo"
}

# Waits until Windows' one box titled Zarvo is the failure box for the
# cause, with the line standard error got; leaves its X window in $box.
failure_box() {  # kind file cause: the failure's kind and file, and the line's cause
  local asked=0
  until wine_tool box "$box_check" fails "$1" "$2" "zarvo: cannot start: $3"; do
    asked=$((asked + 1))
    [ "$asked" -lt 40 ] || fail "the box does not tell of the failure: $3"
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its failure box showed"
    sleep 0.25
  done
  box=$(wait_box 600)
  cat "$work/box"
}

# Something of the game's data missing from the copy: the help box, then
# the failure box, which says in the player's words what is missing and
# where it belongs, then gives the line for a bug report; then status 1.
missing_data() {  # path under the copy, kind, the player's sentence, the line's cause after the path
  game_copy
  rm -r "${app:?}/$1"
  launch_game
  local box status=0 cause path
  box=$(wait_box)
  check_help_box "$box"
  close_box "$box"
  # The main window, also titled Zarvo, is up by now and goes as the
  # failure box comes: Windows is asked until its one box titled Zarvo is
  # the failure box, and the box's X window is found after that, when the
  # main window has gone.
  path=$(winepath -w "$app/$1" 2>/dev/null)
  failure_box "$2" "$path" "$4"
  tr -d '\r' <"$work/box" | grep -qF "text: Zarvo cannot start. $3" || fail "the box does not say: $3"
  shoot_ppm "$work/box.ppm"
  keep "$work/box.ppm" "$case_name-box.png"
  kill -0 "$pid" 2>/dev/null || fail "the program ended with its box up"
  close_box "$box"
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 1 ] || fail "exit status $status after the box, expected 1"
  echo "status 1 after the box"
}
# A picture missing from textures\: named with the folder it belongs in.
missing_picture() {  # file name under textures/
  missing_data "textures/$1" missing-file "The picture $1 is missing in the game's textures\\ folder." \
    "picture \"$(winepath -w "$work/app/textures/$1" 2>/dev/null)\": no such file (D3DERR_NOTFOUND)"
}

case "$case_name" in
  help)
    # The box is up alone, says the four lines, and OK (Return) lets the
    # game start.
    launch_game
    box=$(wait_box)
    check_help_box "$box"
    shoot_ppm "$work/help.ppm"
    keep "$work/help.ppm" help.png
    close_box "$box"
    main=$(wait_window Zarvo)
    wait_covers_screen "$main"
    wait_scene 0 0 "$work/scene.ppm"
    keep "$work/scene.ppm" scene.png
    quit_with_status_0
    ;;

  mode-change)
    # The X screen's mode changes under the game on Direct3D 9, as a
    # display-mode or scaling change does on Windows, and then changes back.
    # At 800x600 the window settles on the screen's size as Windows programs
    # are told it (screen_size.exe; under Wine 10, SDL's own idea of the
    # screen stays 1024x768); back at 1024x768 it covers the screen and the
    # picture is whole (under Wine 10 the window came back out of full
    # screen until the game covered the screen again itself). The
    # screen's mode is put back whatever happens, for the tests after this
    # one.
    command -v xrandr >/dev/null || fail "xrandr is missing (x11-xserver-utils)"
    output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
    [ -n "$output" ] || fail "xrandr names no output of the X screen"
    trap 'xrandr --output "$output" --mode 1024x768 >/dev/null 2>&1 || true; end_and_clean_up' EXIT
    launch_game
    box=$(wait_box)
    close_box "$box"
    main=$(wait_window Zarvo)
    wait_covers_screen "$main"
    wait_scene 0 0 "$work/scene.ppm"
    { xrandr --newmode zarvo-800x600 40 800 840 968 1056 600 601 605 628 2>/dev/null || true; } &&
      xrandr --addmode "$output" zarvo-800x600 && xrandr --output "$output" --mode zarvo-800x600 ||
      fail "the X screen cannot be switched to 800x600"
    # Settled: the window has had the screen's size in ten looks running,
    # a second in all (a window manager's change and the game's answer to it
    # come within that).
    steady=0 seen="" window=""
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || fail "the game ended at the mode change"
      wine_tool screen "$screen_size" || fail "screen_size did not run"
      seen=$(tr -d '\r' <"$work/screen")
      window=$(size_of "$main")
      if [ "$window" = "$seen" ]; then steady=$((steady + 1)); else steady=0; fi
      [ "$steady" = 10 ] && break
      sleep 0.1
    done
    [ "$steady" = 10 ] || fail "at 800x600 the window ($window) does not settle on the screen Windows reports ($seen)"
    shoot_ppm "$work/small.ppm"
    keep "$work/small.ppm" mode-800x600.png
    echo "at 800x600 Windows reports a ${seen} screen and the window covers it"
    xrandr --output "$output" --mode 1024x768 || fail "the X screen cannot be switched back to 1024x768"
    wait_covers_screen "$main"
    wait_scene 0 0 "$work/scene-again.ppm"
    keep "$work/scene-again.ppm" mode-back.png
    echo "back at 1024x768 the window covers the screen and shows the scene"
    quit_with_status_0
    ;;

  first-frames-screen)
    # Where Direct3D 9 is missing (d3d9.dll switched off) zarvo.exe draws
    # with OpenGL 3.3: the Linux program's start and then zarvo.exe's, on
    # the same screen, the same five pictures, byte for byte.
    both_starts_windows_env=(ZARVO_WINEDLLOVERRIDES=d3d9=)
    both_starts
    while read -r sum; do
      keep "$work/windows/$sum.ppm" "start-windows-$sum.png"
      if ! grep -qx "$sum" "$work/linux.sums"; then
        # The nearest of the Linux program's pictures, in pixels that differ.
        nearest=$(while read -r l; do
                    compare -metric AE "$work/windows/$sum.ppm" "$work/linux/$l.ppm" null: 2>&1 || true
                    echo
                  done <"$work/linux.sums" | sort -n | head -n 1)
        fail "a picture of zarvo.exe's start is none of the Linux program's; the nearest differs in $nearest pixels"
      fi
    done <"$work/windows.sums"
    echo "the five pictures of the start are the Linux program's, byte for byte"
    ;;

  first-frames-screen-d3d9)
    # zarvo.exe draws with Direct3D 9: each of its five pictures within one
    # 16-bit step of one of the Linux program's on all but 0.01 % of the
    # pixels.
    both_starts
    while read -r sum; do
      keep "$work/windows/$sum.ppm" "start-windows-d3d9-$sum.png"
      best=""
      while read -r l; do
        if within_a_step "$work/windows/$sum.ppm" "$work/linux/$l.ppm"; then
          best=$(cat "$work/steps")
          break
        fi
      done <"$work/linux.sums"
      [ -n "$best" ] || fail "a picture of zarvo.exe's start is not within a 16-bit step of any of the Linux program's: $(cat "$work/steps")"
      echo "picture $sum against the Linux program's: $best"
      grep -qx "$sum" "$work/linux.sums" && fail "picture $sum is the Linux program's byte for byte: OpenGL drew it, not Direct3D 9"
    done <"$work/windows.sums"
    echo "on Direct3D 9 the five pictures of the start are the Linux program's within one 16-bit step"
    ;;

  first-frames-target)
    # The device's target at each brightness of the start, written by the
    # same harness program from each build, compared with cmp.
    mkdir -p "$work/linux" "$work/windows"
    timeout -k 5 60 "$linux_build/first_frames" "$work/linux" >"$work/out" 2>"$work/err" ||
      fail "the Linux first_frames failed"
    cat "$work/out"
    wine_tool first_frames.out "$win_build/first_frames.exe" "$(winepath -w "$work/windows" 2>/dev/null)" ||
      { cat "$work/first_frames.out" >&2; fail "first_frames.exe failed"; }
    cat "$work/first_frames.out"
    for n in 0 1 2 3 4; do
      [ "$(stat -c %s "$work/linux/flash-$n.target")" = $((1024 * 768 * 2)) ] || fail "the Linux target $n is not 1024x768"
      if ! cmp -s "$work/linux/flash-$n.target" "$work/windows/flash-$n.target"; then
        bytes=$( (cmp -l "$work/linux/flash-$n.target" "$work/windows/flash-$n.target" || true) | wc -l)
        fail "the target at brightness $n differs from the Linux build's in $bytes bytes"
      fi
    done
    echo "the targets at the five brightnesses equal the Linux build's (cmp)"
    ;;

  first-frames-target-d3d9)
    # The same targets drawn by the program's own device, Direct3D 9: within
    # one 16-bit step of the Linux build's on all but 0.01 % of the pixels.
    mkdir -p "$work/linux" "$work/windows"
    timeout -k 5 60 "$linux_build/first_frames" "$work/linux" >"$work/out" 2>"$work/err" ||
      fail "the Linux first_frames failed"
    wine_tool first_frames.out "$win_build/first_frames.exe" "$(win_path "$work/windows")" system ||
      { cat "$work/first_frames.out" >&2; fail "first_frames.exe failed"; }
    cat "$work/first_frames.out"
    grep -q "^device: Direct3D 9" "$work/first_frames.out" || fail "the program's device is not Direct3D 9"
    for n in 0 1 2 3 4; do
      within_a_step "$work/windows/flash-$n.target" "$work/linux/flash-$n.target" ||
        fail "the Direct3D 9 target at brightness $n is off the Linux build's: $(cat "$work/steps")"
      echo "brightness $n against the Linux build's: $(cat "$work/steps")"
    done
    echo "the Direct3D 9 targets at the five brightnesses are the Linux build's within one 16-bit step"
    ;;

  no-device)
    # Neither Direct3D 9 (d3d9.dll switched off) nor OpenGL 3.3 (Mesa made
    # to offer 3.1, as an older Intel driver on Windows does; opengl32.dll
    # itself every Windows has, and SDL makes the window with it): the help
    # box, then the failure box with the words for no device, naming both
    # causes on its line for a bug report, then status 1.
    export ZARVO_WINEDLLOVERRIDES="d3d9=" MESA_GL_VERSION_OVERRIDE=3.1
    launch_game
    box=$(wait_box)
    close_box "$box"
    for _ in $(seq 1 200); do
      grep -q "zarvo: cannot start: " "$work/err" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || fail "the game ended before it said why it cannot start"
      sleep 0.05
    done
    line=$(grep -m1 "zarvo: cannot start: " "$work/err" | tr -d '\r') || fail "no line on standard error"
    cause=${line#zarvo: cannot start: }
    for device in "OpenGL 3.3: " "Direct3D 9: "; do
      case "$cause" in
        *"$device"*) ;;
        *) fail "the cause does not name ${device%: }: $cause" ;;
      esac
    done
    # Each device's cause once, the call and the code each said once, and
    # no system text that describes no failure (SDL's "Success." under
    # Wine, "The operation completed successfully." on Windows).
    case "$cause" in
      *"Direct3D 9: Direct3DCreate: d3d9.dll cannot be loaded (Windows error 126) (D3DERR_NOTAVAILABLE)") ;;
      *) fail "the line does not end with Direct3D 9's cause and the one code: $cause" ;;
    esac
    for once in "OpenGL 3.3: " "Direct3D 9: " "CreateDevice" "(D3DERR_NOTAVAILABLE)" "no OpenGL 3.3 core context"; do
      [ "$(grep -oF -- "$once" <<<"$cause" | wc -l)" = 1 ] || fail "'$once' is not said once: $cause"
    done
    for stale in "Success" "completed successfully"; do
      case "$cause" in *"$stale"*) fail "the line gives a system text of no failure: $cause" ;; esac
    done
    failure_box no-device "" "$cause"
    close_box "$box"
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" = 1 ] || fail "exit status $status after the box, expected 1"
    echo "$line"
    echo "status 1 after the box"
    ;;

  escape)
    play
    quit_with_status_0
    echo "status 0 after Esc"
    ;;

  wtbk3-missing) missing_picture wtbk3.bmp ;;
  frame-missing) missing_picture frame.bmp ;;
  textures-missing)
    # The whole folder gone: named as the folder, not as its first picture.
    folder=$(winepath -w "$work/app/textures" 2>/dev/null)
    missing_data textures missing-folder \
      "The folder textures\\, which holds the game's pictures, is missing in the game's folder." \
      "picture \"$folder\\frame.bmp\": its folder \"$folder\" is missing (D3DERR_NOTFOUND)"
    ;;

  *)
    echo "wine_game_e2e: unknown case $case_name" >&2
    exit 2
    ;;
esac
