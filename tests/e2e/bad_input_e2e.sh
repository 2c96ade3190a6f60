#!/usr/bin/env bash
# The real program given bad input, under X (scripts/with-display.sh gives
# the display): a bad file in its folder, no display, a display that does
# not answer, neither OpenGL 3.3 nor OpenGL ES 3.0. Each ends with one line on standard error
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
# The long-path case puts it 70 characters further down.
app="$work/app"
[ "$case_name" != frame-missing-long-path ] || app="$work/a-folder-of-games-with-a-long-name/and-a-second-one-below-it/zarvo"
copy_game "$app" "$zarvo" "$build"

# Each box the game shows is recorded by its box program as it is shown:
# its title, then its lines as "| line |width in pixels" (box-record.txt).
start() {  # env assignments...: starts the program with them
  env "$@" timeout -k 5 60 "$app/zarvo" >"$work/out" 2>"$work/err" &
  pid=$!
}

boxes_shown() { grep -c '^box ' "$app/box-record.txt" 2>/dev/null || true; }

close_help_box() {
  local box
  box=$(wait_window Zarvo)
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
}

# The box that says why, after the line has reached standard error: titled
# Zarvo, the second box shown, up while the program waits for it, no wider
# than 640 pixels and whole on the screen, and its text the player's
# sentence (naming $1) and then the line standard error got, each line no
# wider than the box's text. Return closes it.
close_cause_box() {  # what the sentence names
  local box="" tries screen_w screen_h w h x y
  for tries in $(seq 1 400); do
    grep -q '^zarvo: cannot start: ' "$work/err" && [ "$(boxes_shown)" -ge 2 ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended with no line on standard error or no box"
    sleep 0.05
  done
  [ "$(boxes_shown)" -ge 2 ] || fail "no box after the help box"
  box=$(wait_window Zarvo none box)
  wait_drawn "$box" "$work/box.png"
  kill -0 "$pid" 2>/dev/null || fail "the program ended with its box up"
  read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  read -r w h x y < <(xwininfo -id "$box" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 }
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print w, h, x, y }')
  echo "the box: ${w}x${h} at $x,$y on a ${screen_w}x${screen_h} screen"
  [ "$w" -le 640 ] || fail "the box is $w pixels wide, more than 640"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] ||
    fail "the box ${w}x${h} at $x,$y is not whole on the ${screen_w}x${screen_h} screen"
  # The second box's text, as shown.
  awk '/^box / { n++ } n == 2 && /^\| / { sub(/^\| /, ""); print }' "$app/box-record.txt" >"$work/box-lines"
  sed 's/ |[0-9]*$//' "$work/box-lines" >"$work/box-text"
  cat "$work/box-text"
  awk -F'|' '{ if ($NF + 0 > 580) bad = bad " " $NF } END { if (bad) { print "lines too wide:" bad; exit 1 } }' \
    "$work/box-lines" || fail "a line of the box is wider than the box's text"
  grep -q '^Zarvo cannot start\. ' "$work/box-text" || fail "the box does not start with the player's sentence"
  tr '\n' ' ' <"$work/box-text" | grep -qF "$1" || fail "the box's sentence does not name: $1"
  # The line standard error got, word for word (its breaks aside).
  [ "$(tr -d ' \n' <"$work/err")" = "$(sed -n '/^For a bug report:$/,$p' "$work/box-text" | tail -n +2 | tr -d ' \n')" ] ||
    fail "the box does not end with the line standard error got"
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

# Writes a 32-bit little-endian number into a file at a byte offset.
poke32() {  # file offset value
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Each row of docs/bad-input.md that reaches a box: what is done to the
# game's folder, what the box's sentence must name, and the line standard
# error must get. (The run-length row needs a picture made for it and is
# left to the headless tests.)
cube="$app/cube.dat"
frame="$app/textures/frame.bmp"
cube_is="The file cube.dat, which holds the cube's shape,"
env_vars=()
case "$case_name" in
  cube-missing)
    rm "$cube"
    names="$cube_is is missing"; line="^zarvo: cannot start: $cube: cannot open: No such file or directory$" ;;
  cube-dangling-link)
    rm "$cube"; ln -s "$work/nowhere" "$cube"
    names="$cube_is is missing"; line="^zarvo: cannot start: $cube: cannot open: No such file or directory$" ;;
  cube-empty)
    : >"$cube"
    names="$cube_is is damaged"; line="$cube: ends after 0 of the 3888 values, before record 1 \(cubie 0, vertex 0\), field x$" ;;
  cube-blank)
    printf ' \n\n \n' >"$cube"
    names="$cube_is is damaged"; line="$cube: ends after 0 of the 3888 values" ;;
  cube-short)
    head -n 500 "$build/cube.dat" >"$cube"
    names="$cube_is is damaged"
    line="$cube: ends after 2000 of the 3888 values, before record 501 \(cubie 13, vertex 32\), field x$" ;;
  cube-not-a-number)
    sed -i '3s/^[^,]*,/2.95x,/' "$cube"
    names="$cube_is is damaged"
    line="^zarvo: cannot start: $cube: line 3, record 3 \(cubie 0, vertex 2\), field x: \"2.95x\" is not a number$" ;;
  cube-long-value)
    sed -i "1s/^[^,]*,/$(head -c 1100 /dev/zero | tr '\0' 1),/" "$cube"
    names="$cube_is is damaged"; line="field x: \"1{24}\.\.\.\" is not a number \(longer than 1024 characters\)$" ;;
  cube-too-large)
    sed -i '1s/^[^,]*, [^,]*,/2.95, 3.5e38,/' "$cube"
    names="$cube_is is damaged"; line="record 1 \(cubie 0, vertex 0\), field y: \"3.5e38\" does not fit a 32-bit float$" ;;
  cube-not-finite)
    sed -i '2s/^[^,]*,/inf,/' "$cube"
    names="$cube_is is damaged"; line="record 2 \(cubie 0, vertex 1\), field x: \"inf\" is not a number$" ;;
  cube-colour-out-of-range)
    sed -i '1s/-3008478/2147483648/' "$cube"
    names="$cube_is is damaged"
    line="field colour: \"2147483648\" lies outside the signed 32-bit range of a colour$" ;;
  cube-folder)
    rm "$cube"; mkdir "$cube"
    names="$cube_is is damaged or cannot be read"; line="$cube: cannot read: Is a directory$" ;;
  cube-unreadable)
    rm "$cube"; ln -s /proc/self/mem "$cube"
    names="$cube_is is damaged or cannot be read"; line="$cube: cannot read: Input/output error$" ;;
  cube-link-loop)
    rm "$cube"; ln -s cube.dat "$cube"
    names="$cube_is is damaged or cannot be read"; line="$cube: cannot open: Too many levels of symbolic links$" ;;
  cube-endless-value)
    head -c 300000 /dev/zero | tr '\0' 1 >"$cube"
    names="$cube_is is damaged"; line="is not a number \(longer than 1024 characters\)$" ;;
  frame-missing)
    rm "$frame"
    names="The picture frame.bmp is missing"
    line="^zarvo: cannot start: picture \"$frame\": no such file \(D3DERR_NOTFOUND\)$" ;;
  frame-missing-long-path)
    rm "$frame"
    names="The picture frame.bmp is missing"
    line="^zarvo: cannot start: picture \"$frame\": no such file \(D3DERR_NOTFOUND\)$" ;;
  wtbk3-missing)
    rm "$app/textures/wtbk3.bmp"
    names="The picture wtbk3.bmp is missing"; line="picture \"$app/textures/wtbk3.bmp\": no such file \(D3DERR_NOTFOUND\)$" ;;
  frame-folder)
    rm "$frame"; mkdir "$frame"
    names="The picture frame.bmp is damaged or cannot be read"
    line="picture \"$frame\": is a folder, not a picture \(D3DERR_NOTFOUND\)$" ;;
  frame-unreadable)
    rm "$frame"; ln -s /proc/self/mem "$frame"
    names="The picture frame.bmp is damaged or cannot be read"
    line="picture \"$frame\": cannot be read: Input/output error \(D3DERR_NOTFOUND\)$" ;;
  frame-empty)
    : >"$frame"
    names="The picture frame.bmp is damaged"; line="picture \"$frame\": is empty \(D3DXERR_INVALIDDATA\)$" ;;
  frame-truncated)
    head -c 5000 "$build/textures/frame.bmp" >"$frame"
    names="The picture frame.bmp is damaged"
    line="^zarvo: cannot start: picture \"$frame\": truncated \(the pixels need [0-9]+ bytes, the file has 5000\)" ;;
  wtbk2-truncated-header)
    head -c 20 "$build/textures/wtbk2.bmp" >"$app/textures/wtbk2.bmp"
    names="The picture wtbk2.bmp is damaged"
    line="picture \"$app/textures/wtbk2.bmp\": truncated BMP header \(D3DXERR_INVALIDDATA\)$" ;;
  frame-corrupt-header)
    poke32 "$frame" 14 7
    names="The picture frame.bmp is damaged"; line="picture \"$frame\": corrupt BMP header \(header size 7\)" ;;
  frame-jpeg-compressed)
    poke32 "$frame" 30 4
    names="The picture frame.bmp is damaged"; line="picture \"$frame\": corrupt BMP header \(compression 4\)" ;;
  frame-png)
    convert "$build/textures/frame.bmp" "png:$frame"
    names="The picture frame.bmp is damaged"; line="picture \"$frame\": not a BMP picture \(no \"BM\" signature\)" ;;
  frame-enormous-side)
    poke32 "$frame" 18 100000
    names="The picture frame.bmp is damaged"
    line="picture \"$frame\": corrupt BMP header \(size 100000x768, more than 16384 pixels a side\)" ;;
  frame-enormous-pixels)
    poke32 "$frame" 18 16384
    names="The picture frame.bmp is damaged"
    line="picture \"$frame\": truncated \(the pixels need [0-9]+ bytes, the file has 2359350\)" ;;
  no-gl-3.3)
    # Mesa made to offer OpenGL 3.2 and OpenGL ES 2.0 at most: neither the
    # 3.3 core context nor the ES 3.0 one the game falls back to can be
    # made (the same program draws with the variables unset, and on ES 3.0
    # with the first alone: e2e_game_scene_es).
    env_vars=(MESA_GL_VERSION_OVERRIDE=3.2 MESA_GLES_VERSION_OVERRIDE=2.0)
    names="This display offers neither OpenGL 3.3 nor OpenGL ES 3.0"
    line="^zarvo: cannot start: .*no OpenGL 3.3 core context.*; no OpenGL ES 3.0 context" ;;
  no-display)
    start -u DISPLAY -u WAYLAND_DISPLAY
    expect_one_line "^zarvo: cannot open the display: no display is set \(DISPLAY and WAYLAND_DISPLAY are empty\)$"
    exit 0 ;;
  box-program-missing)
    # The game copied without the program that shows its boxes: it says
    # where it looked.
    rm "$app/zarvo-box"
    start
    expect_one_line "^zarvo: Unhandled error [0-9]+: cannot show the message box: $app/zarvo-box: No such file or directory$"
    exit 0 ;;
  display-gone)
    # A display number no server has.
    start -u WAYLAND_DISPLAY DISPLAY=:9999
    expect_one_line "^zarvo: cannot open the display: the X display \":9999\" does not answer"
    exit 0 ;;
  *)
    echo "bad_input_e2e: unknown case $case_name" >&2
    exit 2 ;;
esac
start "${env_vars[@]}"
close_help_box
close_cause_box "$names"
expect_one_line "$line"
