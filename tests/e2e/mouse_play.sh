#!/usr/bin/env bash
# Plays the real game with the mouse under X (scripts/with-display.sh
# provides the display and the window manager): closes the help box, then
# drags, orbits and swipes with xdotool and checks each result on
# screenshots with view_check, which knows what colour every visible
# sticker must show and which stickers must pulse.
#   mouse_play.sh ZARVO VIEW_CHECK quarter-turn|release-early|release-late|orbit|half-round|pulse
# With ZARVO_E2E_SHOTS set to a folder, the screenshots that passed each
# check are kept there for a person to look at.
set -euo pipefail

zarvo=$1
check=$2
case_name=$3
# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"
need_display mouse_play

scratch_folder zarvo-play

fail() {
  echo "mouse_play $case_name: $*" >&2
  [ -f "$work/check" ] && { echo "--- last check:" >&2; tail -n 20 "$work/check" >&2; }
  echo "--- program errors:" >&2; cat "$work/err" >&2 || true
  if [ -n "${ZARVO_E2E_SHOTS:-}" ] && [ -f "$work/shot.bmp" ]; then
    mkdir -p "$ZARVO_E2E_SHOTS"; cp "$work/shot.bmp" "$ZARVO_E2E_SHOTS/$case_name-failed.bmp"
  fi
  exit 1
}

alive() { kill -0 "$pid" 2>/dev/null; }

shoot() { import -window root "BMP3:$work/shot.bmp"; }

keep() {  # keeps the last screenshot under a name
  if [ -n "${ZARVO_E2E_SHOTS:-}" ]; then
    mkdir -p "$ZARVO_E2E_SHOTS"
    cp "$work/shot.bmp" "$ZARVO_E2E_SHOTS/$case_name-$1.bmp"
  fi
}

# Waits until the screen passes (or, with "not", fails) a sticker check:
#   wait_screen [not] AZIMUTH ELEVATION [TURN...]
wait_screen() {
  local want=pass
  if [ "$1" = not ]; then want=fail; shift; fi
  for _ in $(seq 1 200); do
    alive || fail "the game ended early"
    shoot
    if "$check" stickers "$work/shot.bmp" "$@" >"$work/check" 2>&1; then
      [ "$want" = pass ] && return 0
    else
      [ $? = 1 ] || fail "view_check could not check the screenshot"
      [ "$want" = fail ] && return 0
    fi
    sleep 0.05
  done
  fail "the screen never $( [ "$want" = pass ] && echo showed || echo left) the puzzle at $* ($want)"
}

# Starts the game, closes the help box and waits for the starting puzzle
# (slice 0 selected, azimuth 310, elevation 0.5) on the full screen.
start_game() {
  launch_game
  local box
  box=$(wait_window Zarvo)
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_screen 310 0.5
  [ "$(windows_named Zarvo | wc -l)" = 1 ] || fail "the help box is still up"
  main=$(windows_named Zarvo)
}

end_game() {
  local status
  escape_and_wait
  [ "$status" = 0 ] || fail "the game ended with status $status"
}

# Each xdotool move is one mouse-move event. Moves with no button choose
# the slice: a vertical one slice 6, then a horizontal one slice 0 (from 6),
# another horizontal one slice 3 (from 0). On Windows (and so under Wine)
# the moves that arrive between two of the program's reads of its queue
# reach it as one: there ZARVO_E2E_MOVE_SYNC names x_ping, and after each
# move the script waits for the game to have read it, however long the
# game's frames take.
moves() {  # moves N DX DY: N relative moves
  if [ -z "${ZARVO_E2E_MOVE_SYNC:-}" ]; then
    local args=()
    for _ in $(seq 1 "$1"); do args+=(mousemove_relative -- "$2" "$3"); done
    xdotool "${args[@]}"
    return 0
  fi
  for _ in $(seq 1 "$1"); do
    xdotool mousemove_relative -- "$2" "$3"
    moves_read
  done
}
# Waits, where moves must be read one by one, for the game to have read
# what was sent to it.
moves_read() {
  [ -z "${ZARVO_E2E_MOVE_SYNC:-}" ] || "$ZARVO_E2E_MOVE_SYNC" "$main" 2>"$work/sync" ||
    fail "the game did not read its window's events: $(cat "$work/sync")"
}
choose_slice() {
  xdotool mousemove 512 600
  moves_read
  moves 1 0 -40
  [ "$1" = 6 ] && return 0
  moves 1 40 0
  [ "$1" = 0 ] && return 0
  moves 1 40 0
}

# Left drag of N steps the way (DX, DY) on slice S, not released.
drag() {  # drag S N DX DY
  choose_slice "$1"
  xdotool mousedown 1
  moves "$2" "$3" "$4"
}

case "$case_name" in
  quarter-turn)
    # Ten steps up turn slice 0 a quarter turn (direction +1 at the start
    # view): its front column goes to the top, and stays when released.
    start_game
    drag 0 10 0 -20
    wait_screen 310 0.5 0+
    keep dragged
    xdotool mouseup 1
    wait_screen 310 0.5 0+
    keep released
    # The next ten steps up go on to a half turn.
    xdotool mousedown 1
    moves 10 0 -20
    xdotool mouseup 1
    wait_screen 310 0.5 0+ 0+
    # Up on slice 3 at the start view turns it by -1: its side facing the
    # camera goes up too.
    drag 3 10 0 -20
    xdotool mouseup 1
    wait_screen 310 0.5 0+ 0+ 3-
    keep slice-3-up
    end_game
    ;;

  release-early)
    # Three steps, then the release turns the slice back: the picture from
    # before the drag (checked only once the drag has shown on screen).
    start_game
    drag 0 3 0 -20
    wait_screen not 310 0.5
    keep three-steps
    xdotool mouseup 1
    wait_screen 310 0.5
    keep released
    end_game
    ;;

  release-late)
    # Six steps, then the release completes the quarter turn.
    start_game
    drag 0 6 0 -20
    wait_screen not 310 0.5
    keep six-steps
    xdotool mouseup 1
    wait_screen 310 0.5 0+
    keep released
    # Slice 6 the same way: six steps right, released, completed.
    drag 6 6 20 0
    wait_screen not 310 0.5 0+
    xdotool mouseup 1
    wait_screen 310 0.5 0+ 6+
    keep slice-6
    end_game
    ;;

  orbit)
    # Eighteen right-button moves right: azimuth 310 + 90 = 40 (past 360);
    # four up: elevation 0.9. The puzzle itself is not turned.
    start_game
    xdotool mousemove 300 400 mousedown 3
    moves_read
    moves 18 30 0
    wait_screen 40 0.5
    keep azimuth-40
    moves 4 0 -30
    xdotool mouseup 3
    wait_screen 40 0.9
    keep elevation-0.9
    end_game
    ;;

  half-round)
    # Half way round (azimuth 130) the sign rules turn the facing sides the
    # way the pointer goes: up turns slice 0 by -1 and slice 3 by +1, right
    # turns slice 6 by +1.
    start_game
    xdotool mousemove 100 400 mousedown 3
    moves_read
    moves 36 20 0
    xdotool mouseup 3
    wait_screen 130 0.5
    keep start
    drag 0 10 0 -20
    xdotool mouseup 1
    wait_screen 130 0.5 0-
    keep slice-0-up
    drag 3 10 0 -20
    xdotool mouseup 1
    wait_screen 130 0.5 0- 3+
    keep slice-3-up
    drag 6 10 20 0
    xdotool mouseup 1
    wait_screen 130 0.5 0- 3+ 6+
    keep slice-6-right
    end_game
    ;;

  pulse)
    # Slice 0 pulses at start; a horizontal swipe with no button moves the
    # pulse to slice 3. Shots over three 1.2 s cycles: the pulse must show
    # on the chosen slice alone over eight of them in a row.
    start_game
    for slice in 0 3; do
      if [ "$slice" = 0 ]; then choose_slice 0; else moves 1 40 0; fi
      shots=()
      for i in $(seq 1 24); do
        import -window root "BMP3:$work/pulse-$slice-$i.bmp"
        shots+=("$work/pulse-$slice-$i.bmp")
        sleep 0.1
      done
      "$check" pulse 310 0.5 "$slice" "${shots[@]}" >"$work/check" 2>&1 || fail "slice $slice does not pulse alone"
      cat "$work/check"
      cp "${shots[-1]}" "$work/shot.bmp"
      keep "slice-$slice"
    done
    end_game
    ;;

  *)
    echo "mouse_play: unknown case $case_name" >&2
    exit 2
    ;;
esac
