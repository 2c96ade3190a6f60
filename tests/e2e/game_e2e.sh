#!/usr/bin/env bash
# Plays the real game from outside under X (scripts/with-display.sh gives the
# display and the window manager): reads the help box, closes it, checks
# screenshots of the full-screen picture with game_check, orbits the camera
# with a right drag, and ends the game with Esc.
#   game_e2e.sh ZARVO GAME_CHECK WINDOWING_PROBE BUILD_DIR help|scene|pulse|orbit|escape
set -euo pipefail

zarvo=$1
check=$2
probe=$3
build=$4
case_name=$5
# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"
need_display game_e2e

scratch_folder zarvo-game-e2e
shots="$build/e2e-shots"
mkdir -p "$shots"

fail() {
  echo "game_e2e $case_name: $*" >&2
  for f in out err; do echo "--- game std$f:" >&2; cat "$work/$f" >&2 || true; done
  exit 1
}

start_game() {
  timeout -k 5 120 "$zarvo" >"$work/out" 2>"$work/err" &
  pid=$!
}

shoot() {  # file.ppm
  import -window root -depth 8 "ppm:$1"
}

# The game up and drawing: the help box closed with OK (Return), the main
# window covering the screen, and game_check content with a screenshot.
# Leaves the main window's id in $main and the screenshot in $work/scene.ppm.
start_playing() {
  start_game
  local box
  box=$(wait_window Zarvo)
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_gone "$box"
  main=$(wait_window Zarvo)
  wait_covers_screen "$main"
  xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "the main window is not full screen"
  # Keep the pointer still from here on: moves choose the slice.
  wait_scene 0 0 "$work/scene.ppm"
}

wait_scene() {  # azimuth steps, elevation steps, file: waits until a screenshot shows that view
  local tries=0
  until shoot "$3" && "$check" scene "$build" "$3" "$1" "$2" >"$work/check" 2>&1; do
    tries=$((tries + 1))
    kill -0 "$pid" 2>/dev/null || fail "the game ended early"
    if [ "$tries" -ge 40 ]; then
      cat "$work/check" >&2
      fail "the screen never showed the view the camera and the data give"
    fi
    sleep 0.1
  done
  cat "$work/check"
}

quit_with_escape() {
  local status
  escape_and_wait
  [ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
  [ ! -s "$work/err" ] || fail "the game wrote to standard error"
}

case "$case_name" in
  help)
    # The box is titled Zarvo and is as tall as a four-line box of the same
    # layer (the windowing probe's), taller than a one-line one.
    timeout -k 5 60 "$probe" boxes >"$work/probe" 2>&1 &
    pid=$!
    b1=$(wait_window "Zarvo probe 1"); h1=$(height_of "$b1")
    xdotool windowactivate --sync "$b1" key --clearmodifiers Return
    b2=$(wait_window "Zarvo probe 2"); h4=$(height_of "$b2")
    xdotool windowactivate --sync "$b2" key --clearmodifiers Return
    wait "$pid" || fail "the windowing probe failed"
    pid=""
    start_game
    box=$(wait_window Zarvo)
    h=$(height_of "$box")
    shoot "$work/help.ppm"
    convert "$work/help.ppm" "$shots/help.png"
    [ "$h" = "$h4" ] && [ "$h" -gt "$h1" ] || fail "the help box is $h px high; four lines make $h4 px, one $h1 px"
    # Nothing else is up while the box is open: the main window shows after OK.
    [ "$(windows_named Zarvo | wc -l)" = 1 ] || fail "more than the help box is on screen"
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
    wait_gone "$box"
    # Esc during set-up is lost: end once the game is drawing.
    wait_scene 0 0 "$work/scene.ppm"
    quit_with_escape
    ;;

  scene)
    start_playing
    convert "$work/scene.ppm" "$shots/scene.png"
    quit_with_escape
    ;;

  pulse)
    # Shots a tick (150 ms) or more apart: slice 0 changes, nothing else.
    start_playing
    files=()
    for n in 1 2 3 4 5; do
      shoot "$work/pulse$n.ppm"
      files+=("$work/pulse$n.ppm")
      sleep 0.16
    done
    "$check" pulse "$build" "${files[@]}" || fail "the pulse is not confined to slice 0"
    for n in 1 2 3 4 5; do convert "$work/pulse$n.ppm" "$shots/pulse$n.png"; done
    quit_with_escape
    ;;

  orbit)
    # A right drag: 36 steps right (azimuth 310 to 130), then 10 down
    # (elevation 0.5 to -0.5): the three other sides come into view.
    start_playing
    xdotool mousemove 200 200 mousedown 3
    for i in $(seq 1 36); do xdotool mousemove $((200 + 8 * i)) 200; done
    for i in $(seq 1 10); do xdotool mousemove 488 $((200 + 8 * i)); done
    xdotool mouseup 3
    wait_scene 36 -10 "$work/orbit.ppm"
    convert "$work/orbit.ppm" "$shots/orbit.png"
    quit_with_escape
    ;;

  escape)
    # Esc ends the process within a second, with status 0.
    start_playing
    before=$(date +%s%N)
    quit_with_escape
    after=$(date +%s%N)
    took=$(((after - before) / 1000000))
    [ "$took" -le 1000 ] || fail "the game took $took ms to end after Esc"
    echo "ended $took ms after Esc"
    ;;

  *)
    echo "game_e2e: unknown case $case_name" >&2
    exit 2
    ;;
esac
