#!/usr/bin/env bash
# Drives windowing_probe, a real program on the SDL windowing layer, from
# outside under X (scripts/with-display.sh provides the display and the
# window manager): finds its windows, reads their properties, sends keys
# and pointer motion, and checks what the program's handlers printed and
# how it ended.
#   windowing_smoke.sh PROBE boxes|window|fullscreen|tick-error
set -euo pipefail

probe=$1
case_name=$2
# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"
need_display windowing_smoke

scratch_folder zarvo-e2e

fail() {
  echo "windowing_smoke $case_name: $*" >&2
  echo "--- program output:" >&2; cat "$work/out" >&2 || true
  echo "--- program errors:" >&2; cat "$work/err" >&2 || true
  exit 1
}

start() {
  timeout -k 5 60 "$probe" "$1" >"$work/out" 2>"$work/err" &
  pid=$!
}

# Waits until the program prints this exact line after line $2 of its output.
wait_line() {
  local line=$1 after=${2:-0}
  for _ in $(seq 1 400); do
    tail -n +"$((after + 1))" "$work/out" | grep -qxF -- "$line" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "the program never printed '$line'"
}

# Waits until the program says it is ready (its window is up).
wait_ready() {
  for _ in $(seq 1 400); do
    grep -q '^ready ' "$work/out" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "the program never became ready"
}

lines() { wc -l <"$work/out"; }

# Waits for the program to end; leaves its exit status in $status.
wait_end() {
  status=0
  wait "$pid" || status=$?
  pid=""
}


press() {  # activates window $1 and presses key $2 in it
  xdotool windowactivate --sync "$1" key --clearmodifiers "$2"
}

case "$case_name" in
  boxes)
    # Two boxes: one line, then the same box with four CR LF separated
    # lines, which must show as four lines (a taller box). Return closes
    # the first, Esc the second.
    start boxes
    box1=$(wait_window "Zarvo probe 1")
    h1=$(height_of "$box1")
    press "$box1" Return
    wait_line "box 1 closed"
    box2=$(wait_window "Zarvo probe 2")
    h2=$(height_of "$box2")
    press "$box2" Escape
    wait_line "box 2 closed"
    wait_end
    [ "$status" = 0 ] || fail "exit status $status, expected 0"
    [ "$h2" -gt "$h1" ] || fail "the four-line box ($h2 px) is not taller than the one-line box ($h1 px)"
    ;;

  window)
    start window
    wait_ready
    main=$(wait_window Zarvo)
    [ "$(size_of "$main")" = "425x323" ] || fail "client area $(size_of "$main"), expected 425x323"
    hints=$(xprop -id "$main" WM_NORMAL_HINTS)
    grep -q "minimum size: 425 by 323" <<<"$hints" && grep -q "maximum size: 425 by 323" <<<"$hints" ||
      fail "the frame is resizable: $hints"
    xprop -id "$main" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "no 32x32 icon"
    extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //')
    top=$(cut -d, -f3 <<<"$extents" | tr -d ' ')
    [ "${top:-0}" -gt 0 ] || fail "no title bar (frame extents $extents)"
    if xprop -id "$main" _NET_WM_STATE | grep -qE "MAXIMIZED|FULLSCREEN|HIDDEN"; then
      fail "the window is not in the normal state"
    fi
    # Pointer: window pixels times 15; button values 1 left, 2 right,
    # 4 middle, summed while held; down and up name the button that changed.
    xdotool windowactivate --sync "$main"
    n=$(lines); xdotool mousemove --window "$main" 10 20; wait_line "move 0 0 150 300" "$n"
    n=$(lines); xdotool mousedown 1; wait_line "down 1 0 150 300" "$n"
    n=$(lines); xdotool mousemove --window "$main" 12 20; wait_line "move 1 0 180 300" "$n"
    n=$(lines); xdotool mousedown 3; wait_line "down 2 0 180 300" "$n"
    n=$(lines); xdotool mousemove --window "$main" 12 22; wait_line "move 3 0 180 330" "$n"
    n=$(lines); xdotool mousedown 2; wait_line "down 4 0 180 330" "$n"
    n=$(lines); xdotool mousemove --window "$main" 13 22; wait_line "move 7 0 195 330" "$n"
    n=$(lines); xdotool mouseup 1; wait_line "up 1 0 195 330" "$n"
    n=$(lines); xdotool mousemove --window "$main" 14 22; wait_line "move 6 0 210 330" "$n"
    n=$(lines); xdotool mouseup 3 mouseup 2; wait_line "up 4 0 210 330" "$n"
    n=$(lines); xdotool keydown shift mousemove --window "$main" 15 22 keyup shift
    wait_line "move 0 1 225 330" "$n"
    # Quick moves are not merged: each one reaches the handler.
    n=$(lines)
    xdotool mousemove --window "$main" 20 40 mousemove --window "$main" 21 40 mousemove --window "$main" 22 40 \
      mousemove --window "$main" 23 40 mousemove --window "$main" 24 40
    wait_line "move 0 0 360 600" "$n"
    got=$(tail -n +"$((n + 1))" "$work/out" | grep '^move ' | tr '\n' ' ')
    [ "$got" = "move 0 0 300 600 move 0 0 315 600 move 0 0 330 600 move 0 0 345 600 move 0 0 360 600 " ] ||
      fail "five quick moves arrived as: $got"
    # Keys: letters as upper-case codes with the shift state; the window
    # manager's close (Alt+F4) reaches the program as a close request.
    n=$(lines); xdotool key --clearmodifiers shift+a; wait_line "key 65 1" "$n"
    n=$(lines); xdotool key --clearmodifiers alt+F4; wait_line "close" "$n"
    wait_end
    [ "$status" = 0 ] || fail "exit status $status, expected 0"
    ;;

  fullscreen)
    # Covered by a 1024x768 back buffer on the 1024x768 screen: one screen
    # pixel is one back-buffer pixel, 15 twips. Esc is key code 27.
    start fullscreen
    wait_ready
    main=$(wait_window Zarvo)
    wait_covers_screen "$main"
    xdotool windowactivate --sync "$main"
    n=$(lines); xdotool mousemove 512 384; wait_line "move 0 0 7680 5760" "$n"
    n=$(lines); xdotool mousemove 1023 767; wait_line "move 0 0 15345 11505" "$n"
    n=$(lines); xdotool mousemove 0 0; wait_line "move 0 0 0 0" "$n"
    n=$(lines); xdotool key --clearmodifiers Escape; wait_line "key 27 0" "$n"
    wait_end
    [ "$status" = 0 ] || fail "exit status $status, expected 0"
    ;;

  tick-error)
    # An error leaving a Timer1 handler, which runs inside the load event's
    # pump: a box with number and text, one line on standard error, and a
    # non-zero exit once the box is dismissed.
    start tick-error
    wait_ready
    main=$(wait_window Zarvo)
    press "$main" f  # arms the failing tick
    box=$(wait_window Zarvo "$main")
    press "$box" Return
    wait_end
    [ "$status" = 1 ] || fail "exit status $status, expected 1"
    grep -qxF "zarvo: Unhandled error 11: Division by zero" "$work/err" || fail "no report line on standard error"
    [ "$(grep -c . "$work/err")" = 1 ] || fail "more than the one report line on standard error"
    ;;

  *)
    echo "windowing_smoke: unknown case $case_name" >&2
    exit 2
    ;;
esac
