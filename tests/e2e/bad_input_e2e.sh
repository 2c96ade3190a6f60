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
if [ "$case_name" = folder-too-long ]; then
  # A folder of 4,080 bytes, in parts of 200: the game starts from it, but
  # the system opens no textures/wtbk0.bmp below it (4,096 bytes or more).
  app="$work/app"
  while [ $((${#app} + 201)) -le 4080 ]; do app="$app/$(printf 'd%.0s' $(seq 1 200))"; done
  app="$app/$(printf 'e%.0s' $(seq 1 $((4080 - ${#app} - 1))))"
fi
copy_game "$app" "$zarvo" "$build"

# Each box the game shows is recorded by its box program as it is shown:
# its title, then its lines as "| line |width in pixels" (box-record.txt).
# as_player: a command that runs what follows as the player, when the
# case plays as a user of its own (nothing otherwise).
as_player=()
start() {  # env assignments...: starts the program with them
  env "$@" "${as_player[@]}" timeout -k 5 60 "$app/zarvo" >"$work/out" 2>"$work/err" &
  pid=$!
}

boxes_shown() { grep -c '^box ' "$app/box-record.txt" 2>/dev/null || true; }

close_help_box() {
  local box
  box=$(wait_window Zarvo)
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  help_closed_ns=$(date +%s%N)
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
  echo "the box came $((($(date +%s%N) - help_closed_ns) / 1000000)) ms after the help box closed"
  if [ -n "$box_within_ms" ] && [ $((($(date +%s%N) - help_closed_ns) / 1000000)) -gt "$box_within_ms" ]; then
    fail "the box came later than $box_within_ms ms"
  fi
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
box_within_ms=""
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
    names="$cube_is cannot be opened"; line="$cube: cannot open: Too many levels of symbolic links$" ;;
  cube-named-pipe | frame-named-pipe | wtbk[0-4]-named-pipe)
    # A named pipe no one writes to: refused at once, never waited on (the
    # box within 2 s, asserted at 5 s on a loaded machine).
    file=${case_name%-named-pipe}
    case "$file" in cube) file=$cube ;; frame) file=$frame ;; *) file="$app/textures/$file.bmp" ;; esac
    rm "$file"; mkfifo "$file"
    box_within_ms=5000
    if [ "$file" = "$cube" ]; then
      names="$cube_is cannot be opened"; line="^zarvo: cannot start: $cube: cannot open: a named pipe, not a regular file$"
    else
      names="The picture $(basename "$file") cannot be opened"
      line="^zarvo: cannot start: picture \"$file\": cannot be opened: a named pipe, not a regular file \(D3DERR_NOTFOUND\)$"
    fi ;;
  frame-link-loop)
    rm "$frame"; ln -s frame.bmp "$frame"
    names="The picture frame.bmp cannot be opened"
    line="picture \"$frame\": cannot be opened: Too many levels of symbolic links \(D3DERR_NOTFOUND\)$" ;;
  textures-unreadable)
    # The pictures' folder another user's, closed to others (mode 700), the
    # game played by a user of its own; as that user, the folder closed to
    # all (root's reads pass every permission).
    if [ "$(id -u)" = 0 ]; then
      chmod 755 "$work"
      chmod 666 "$app/box-record.txt"
      mkdir -m 700 "$work/cache" && chown nobody "$work/cache"
      env_vars=(XDG_CACHE_HOME="$work/cache" MESA_SHADER_CACHE_DIR="$work/cache")
      as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
      chmod 700 "$app/textures"
    else
      chmod 000 "$app/textures"
      also_remove_mode() { chmod 755 "$app/textures" 2>/dev/null || true; end_and_clean_up; }
      trap also_remove_mode EXIT
    fi
    names="The picture frame.bmp cannot be opened"
    line="^zarvo: cannot start: picture \"$frame\": cannot be opened: Permission denied \(D3DERR_NOTFOUND\)$" ;;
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
    names="The picture frame.bmp cannot be opened"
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
  box-program-writable)
    # A box program anyone could have put there or changed: not run, and
    # the game says why.
    chmod 777 "$app/zarvo-box"
    start
    expect_one_line "^zarvo: Unhandled error [0-9]+: cannot show the message box: $app/zarvo-box is not run: it can be written by anyone \(mode 0777\)$"
    exit 0 ;;
  box-folder-writable)
    chmod 777 "$app"
    start
    expect_one_line "^zarvo: Unhandled error [0-9]+: cannot show the message box: $app/zarvo-box is not run: its folder $app can be written by anyone \(mode 0777\)$"
    exit 0 ;;
  box-reply-held)
    # A box program that cannot show its box, whose reply carries escape
    # sequences, and which leaves behind a process of a group of its own
    # holding the reply's pipe: the game ends with 1 all the same, as soon
    # as the box program has, and standard error gets printable text only.
    cat >"$app/zarvo-box" <<'BOX'
#!/bin/sh
cat >/dev/null
setsid sleep 60 &
echo $! >>"$(dirname "$0")/holders"
printf 'no box \033[31mred\033]0;title\007\n'
exit 1
BOX
    chmod 755 "$app/zarvo-box"
    start
    started_ns=$(date +%s%N)
    status=0
    wait "$pid" || status=$?
    pid=""
    ms=$((($(date +%s%N) - started_ns) / 1000000))
    for holder in $(cat "$app/holders"); do kill "$holder" 2>/dev/null || true; done
    echo "ended in $ms ms, status $status"
    [ "$status" = 1 ] || fail "exit status $status, expected 1"
    [ "$ms" -lt 5000 ] || fail "took $ms ms to end"
    [ -s "$app/holders" ] || fail "the box program left nothing behind"
    ! grep -q "$(printf '\033')" "$work/err" || fail "standard error has an escape byte"
    grep -q '^zarvo: Unhandled error [0-9]*: cannot show the message box: zarvo-box no box ?\[31mred?\]0;title??$' "$work/err" ||
      fail "standard error does not give the reply as printable text"
    cat "$work/err"
    exit 0 ;;
  folder-too-long)
    start
    expect_one_line "^zarvo: Unhandled error [0-9]+: cannot show the message box: the game's folder's name is 4080 bytes long: this system opens no file whose name, folder and all, is 4096 bytes or more"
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
