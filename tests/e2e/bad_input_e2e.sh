#!/usr/bin/env bash
# The real program given bad input, under X (scripts/with-display.sh gives
# the display): a bad file in its folder, no display, a display that does
# not answer, no OpenGL 3.3. Each ends with one line on standard error
# naming the cause and status 1. Where a display opened, the help box came
# first, and the game shows the line in a second box and waits until the
# player closes it.
#   bad_input_e2e.sh ZARVO BUILD_DIR CASE
set -euo pipefail

zarvo=$1
build=$2
case_name=$3

# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"

scratch_folder zarvo-bad-input

fail() {
  echo "bad_input_e2e $case_name: $*" >&2
  for f in out err; do echo "--- game std$f:" >&2; cat "$work/$f" >&2 || true; done
  exit 1
}

# A folder of its own for the program: the game reads its data from the
# folder of its real file, so the program is copied there, not linked.
app="$work/app"
mkdir -p "$app"
cp "$zarvo" "$app/zarvo"
cp "$build/cube.dat" "$app/"
cp -r "$build/textures" "$app/"

start() {  # env assignments...: starts the program with them
  env "$@" timeout -k 5 60 "$app/zarvo" >"$work/out" 2>"$work/err" &
  pid=$!
}

close_help_box() {
  local box
  box=$(wait_window Zarvo)
  help_height=$(height_of "$box")
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
}

# The box that says why, after the line has reached standard error: titled
# Zarvo, one line high (the help box's four make it taller; the X id alone
# does not tell them apart, as the new box's connection may reuse the old
# one's ids), and up while the program waits for it. Return closes it.
close_cause_box() {
  local box="" tries
  for tries in $(seq 1 400); do
    grep -q '^zarvo: cannot start: ' "$work/err" && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended with no line on standard error"
    sleep 0.05
  done
  for tries in $(seq 1 400); do
    box=$(wait_window Zarvo none box)
    [ "$(height_of "$box")" -lt "$help_height" ] && break
    [ "$tries" -lt 400 ] || fail "no box but the help box came up"
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null || fail "the program ended with its box up"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_gone "$box"
}

# Waits for the end: status 1 and exactly one line on standard error
# matching the pattern.
expect_one_line() {  # extended regular expression
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 1 ] || fail "exit status $status, expected 1"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "not one line on standard error"
  grep -Eq "$1" "$work/err" || fail "standard error does not match: $1"
  cat "$work/err"
}

case "$case_name" in
  cube-missing)
    rm "$app/cube.dat"
    start
    close_help_box
    close_cause_box
    expect_one_line "^zarvo: cannot start: $app/cube.dat: cannot open: No such file or directory$"
    ;;
  cube-not-a-number)
    sed -i '3s/^[^,]*,/2.95x,/' "$app/cube.dat"
    start
    close_help_box
    close_cause_box
    expect_one_line "^zarvo: cannot start: $app/cube.dat: line 3, record 3 \(cubie 0, vertex 2\), field x: \"2.95x\" is not a number$"
    ;;
  frame-missing)
    rm "$app/textures/frame.bmp"
    start
    close_help_box
    close_cause_box
    expect_one_line "^zarvo: cannot start: picture \"$app/textures/frame.bmp\": no such file \(D3DERR_NOTFOUND\)$"
    ;;
  frame-truncated)
    head -c 5000 "$build/textures/frame.bmp" >"$app/textures/frame.bmp"
    start
    close_help_box
    close_cause_box
    expect_one_line "^zarvo: cannot start: picture \"$app/textures/frame.bmp\": truncated \(the pixels need [0-9]+ bytes, the file has 5000\)"
    ;;
  no-display)
    start -u DISPLAY -u WAYLAND_DISPLAY
    expect_one_line "^zarvo: cannot open the display: no display is set \(DISPLAY and WAYLAND_DISPLAY are empty\)$"
    ;;
  display-gone)
    # A display number no server has.
    start -u WAYLAND_DISPLAY DISPLAY=:9999
    expect_one_line "^zarvo: cannot open the display: the X display \":9999\" does not answer"
    ;;
  no-gl-3.3)
    # Mesa made to offer OpenGL 3.2 at most: the 3.3 core context cannot be
    # made (the same program draws with the variable unset).
    start MESA_GL_VERSION_OVERRIDE=3.2
    close_help_box
    close_cause_box
    expect_one_line "^zarvo: cannot start: .*no OpenGL 3.3 core context"
    ;;
  *)
    echo "bad_input_e2e: unknown case $case_name" >&2
    exit 2
    ;;
esac
