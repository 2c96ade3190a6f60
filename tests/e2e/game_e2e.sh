#!/usr/bin/env bash
# Plays the real game from outside under X (scripts/with-display.sh gives the
# display and the window manager): reads the help box, closes it, checks
# screenshots of the full-screen picture with game_check, orbits the camera
# with a right drag, and ends the game with Esc.
# bare-display runs on a display with no window manager (scripts/with-display.sh
# --no-wm): the window still covers the screen, and made another size
# from outside, it shows the picture letterboxed into that size.
#   game_e2e.sh ZARVO GAME_CHECK WINDOWING_PROBE BUILD_DIR help|scene|pulse|orbit|escape|bare-display
set -euo pipefail

zarvo=$1
check=$2
probe=$3
build=$4
case_name=$5
data=$build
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
    launch_game
    box=$(wait_window Zarvo)
    h=$(height_of "$box")
    shoot_ppm "$work/help.ppm"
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
      shoot_ppm "$work/pulse$n.ppm"
      files+=("$work/pulse$n.ppm")
      sleep 0.16
    done
    "$check" pulse "$data" "${files[@]}" || fail "the pulse is not confined to slice 0"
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

  bare-display)
    ! has_window_manager || fail "run on a display with no window manager"
    start_playing
    # 1024x600: the 4:3 picture 800x600 between black bars 112 pixels wide,
    # the same scene as the whole screen showed, scaled.
    xdotool windowsize "$main" 1024 600
    for tries in $(seq 1 40); do
      import -window "$main" "$work/resized.png"
      bars=$(convert "$work/resized.png" \( -clone 0 -crop 112x600+0+0 \) \( -clone 0 -crop 112x600+912+0 \) \
        -delete 0 -append -format '%[max]' info:)
      convert "$work/resized.png" -crop 800x600+112+0 +repage -resize '1024x768!' "$work/unboxed.ppm"
      rmse=$(compare -metric RMSE "$work/scene.ppm" "$work/unboxed.ppm" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
      [ "$(identify -format '%wx%h' "$work/resized.png")" = 1024x600 ] && [ "$bars" = 0 ] &&
        awk -v e="$rmse" 'BEGIN { exit !(e < 0.05) }' && break
      sleep 0.1
    done
    echo "resized to $(identify -format '%wx%h' "$work/resized.png"): bars' brightest $bars, the picture against the scene: RMSE $rmse"
    convert "$work/resized.png" "$shots/bare-display-resized.png"
    [ "$bars" = 0 ] || fail "the bars beside the letterboxed picture are not black"
    awk -v e="$rmse" 'BEGIN { exit !(e < 0.05) }' || fail "the letterboxed picture is not the scene (RMSE $rmse)"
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
