# Finding and measuring windows on the X display, and starting, watching
# and ending the game there, for the e2e scripts. Sourced; the script
# defines fail() and keeps its program's PID in $pid; for the game it sets
# $zarvo (the command), $check (game_check) and $data (the folder of the
# game's data, for game_check).

# Ids of the viewable windows named exactly $1. (Not xdotool search: SDL's
# message box names itself with a text type that xdotool cannot read.)
windows_named() {
  local id
  for id in $(xwininfo -root -tree | awk -v name="\"$1\":" 'index($0, name) { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"
  done
  return 0
}

# Waits for a viewable window of this name other than $2; answers its id.
# With a third argument "box", only a message box counts (a dialog window,
# as SDL marks its boxes), not a main window of the same name.
wait_window() {
  local name=$1 other=${2:-none} kind=${3:-any} id
  for _ in $(seq 1 400); do
    for id in $(windows_named "$name"); do
      [ "$id" != "$other" ] || continue
      [ "$kind" != box ] || xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
        continue
      echo "$id"
      return 0
    done
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "no ${kind/any/window} named '$name' appeared"
}

height_of() { xwininfo -id "$1" | awk '/Height:/ { print $2 }'; }
size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# Where window $1 lies on the screen, as an ImageMagick crop: WxH+X+Y.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                           /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}

wait_gone() {  # id: waits until the window is no longer viewable
  for _ in $(seq 1 400); do
    xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable" || return 0
    sleep 0.05
  done
  fail "window $1 stayed on screen"
}

# Waits until window $1 shows more than one colour (its text is drawn) and
# two screenshots in a row agree on it; leaves the last screenshot in $2.
wait_drawn() {  # id, file.png
  local geometry seen previous=""
  geometry=$(geometry_of "$1")
  for _ in $(seq 1 200); do
    import -window root "$2"
    seen=$(convert "$2" -crop "$geometry" +repage -format '%k %#' info:)
    [ "${seen%% *}" -ge 3 ] && [ "$seen" = "$previous" ] && return 0
    previous=$seen
    sleep 0.05
  done
  fail "window $1 was never drawn"
}

# Waits until window $1 covers the 1024x768 screen, full screen where a
# window manager is (the game gives the window the screen's size before it
# asks for full screen); fails if it never does.
wait_covers_screen() {
  for _ in $(seq 1 400); do
    [ "$(size_of "$1")" = "1024x768" ] && { ! has_window_manager || full_screen "$1"; } && return 0
    sleep 0.05
  done
  fail "the window does not cover the screen: $(size_of "$1")$(has_window_manager && ! full_screen "$1" &&
    echo ", not full screen")"
}

full_screen() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

# Presses Esc and waits for the program in $pid; answers its exit status
# in $status.
escape_and_wait() {
  xdotool key --clearmodifiers Escape
  status=0
  wait "$pid" || status=$?
  pid=""
}

shoot_ppm() {  # file.ppm
  import -window root -depth 8 "ppm:$1"
}

# Starts $zarvo under a time limit, its output in $work/out and $work/err;
# its PID in $pid.
launch_game() {
  timeout -k 5 120 "$zarvo" >"$work/out" 2>"$work/err" &
  pid=$!
}

has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# The game up and drawing: the help box closed with OK (Return), the main
# window covering the screen, and game_check content with a screenshot.
# Leaves the main window's id in $main and the screenshot in $work/scene.ppm.
start_playing() {
  launch_game
  local box
  box=$(wait_window Zarvo)
  if has_window_manager; then
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
  else
    # (Only a window manager activates windows.)
    xdotool windowfocus --sync "$box" key --clearmodifiers Return
  fi
  wait_gone "$box"
  main=$(wait_window Zarvo)
  wait_covers_screen "$main"
  # Keep the pointer still from here on: moves choose the slice.
  wait_scene 0 0 "$work/scene.ppm"
}

wait_scene() {  # azimuth steps, elevation steps, file: waits until a screenshot shows that view
  local tries=0
  until shoot_ppm "$3" && "$check" scene "$data" "$3" "$1" "$2" >"$work/check" 2>&1; do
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

# Esc ends the game with status 0 and nothing on standard error.
quit_with_escape() {
  local status
  escape_and_wait
  [ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
  [ ! -s "$work/err" ] || fail "the game wrote to standard error"
}

# Stops at once, saying so, when there is no display to play on.
need_display() {  # script name
  if [ -z "${DISPLAY:-}" ]; then
    echo "$1: DISPLAY is not set; run under scripts/with-display.sh" >&2
    exit 1
  fi
}

# Makes the scratch folder $work and, at exit, ends the program in $pid if
# it still runs and removes $work and any paths in $also_remove.
# A folder of the game's own: the program copied there (not linked: it
# finds its data and its box program in the folder of its real file) with
# its box program, its data and an empty record of the boxes it shows
# ($1/box-record.txt). The box program is the tests' build of it, which
# appends each box to that record, under the name the game runs.
copy_game() {  # folder, zarvo, build dir
  mkdir -p "$1"
  cp "$2" "$1/zarvo"
  cp "$(dirname "$2")/zarvo-box-recording" "$1/zarvo-box"
  cp "$3/cube.dat" "$1/"
  cp -r "$3/textures" "$1/"
  : >"$1/box-record.txt"
}

scratch_folder() {  # name prefix
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  pid=""
  also_remove=()
  trap end_and_clean_up EXIT
}
end_and_clean_up() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work" "${also_remove[@]}"
}
