#!/usr/bin/env bash
# The end always comes: the real program, on a display of its own
# (scripts/with-display.sh, which names its server's process), started as
# a desktop may start it, is brought to a point (playing, minimised, the
# help box up, the failure box up) and then ended from outside (the X
# server killed, or SIGTERM, SIGINT, SIGHUP sent to the game, as a
# session's end does, or the process showing its box killed). It must end
# within a second (asserted at 5 s on a loaded machine; the time is
# printed), with the status of that cause, having shown each box once,
# and nothing it started (by process id, found while it was at the point)
# may still be alive.
#   scripts/with-display.sh session_end_e2e.sh ZARVO BUILD_DIR POINT CAUSE [START]
# POINT: play, minimised, help-box, failure-box, named-pipe (frame.bmp a
# named pipe, the signal right after the help box), start-<N>ms (the signal
# N ms after the start), x-stopped (the display's server stopped before
# the start); CAUSE: x-killed, sigterm,
# sigint, sighup, box-killed (the box program killed: the game says so in
# a box of its own, which OK closes, and ends with 1), sigkill (the game
# killed outright: its box goes within a second all the same).
# START: plain (the default); sigchld-ignored (by a parent that ignores
# SIGCHLD); stderr-closed (standard error closed: the failure box still
# comes); nohup (SIGHUP ignored from the start: SIGHUP leaves the game
# playing, and the SIGTERM sent after it ends it); loader (through the
# dynamic loader: the game finds its data and its box program);
# newline-folder (from a folder whose name holds a line break).
set -euo pipefail

zarvo=$1
build=$2
point=$3
cause=$4
start=${5:-plain}

# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"

need_display session_end_e2e
[ -n "${ZARVO_DISPLAY_SERVER_PID:-}" ] || { echo "session_end_e2e: run under scripts/with-display.sh" >&2; exit 1; }
scratch_folder zarvo-session-end

fail() {
  echo "session_end_e2e $point $cause $start: $*" >&2
  for f in out err; do echo "--- game std$f:" >&2; cat "$work/$f" >&2 || true; done
  exit 1
}

app="$work/app"
# A folder whose name holds a line break: the game finds it all the same.
[ "$start" != newline-folder ] || app="$work/new"$'\n'"line/app"
copy_game "$app" "$zarvo" "$build"
[ "$point" != failure-box ] || rm "$app/textures/frame.bmp"
if [ "$point" = named-pipe ]; then
  # frame.bmp a named pipe no one writes to: the game must not wait on it,
  # and the session's end ends it while it reads its pictures or shows why
  # it could not.
  rm "$app/textures/frame.bmp"
  mkfifo "$app/textures/frame.bmp"
fi

# The game's processes left alive (its box program and what that started,
# all run from the game's folder).
left_behind() { pgrep -f "^$app/" | tr '\n' ' ' || true; }

# The signal as early as the start: SIGTERM, SIGINT or SIGHUP sent so many
# ms after the game was started (before, while or after SDL opens the
# display), or a second after the start on a display that stopped
# answering (its server stopped); the game ends with the signal's status,
# help box or not, and leaves nothing behind.
case "$point" in
  start-*ms | x-stopped)
    case "$cause" in
      sigterm) expected=143; signal=TERM ;;
      sigint) expected=130; signal=INT ;;
      sighup) expected=129; signal=HUP ;;
      *) fail "unknown cause" ;;
    esac
    if [ "$point" = x-stopped ]; then
      kill -STOP "$ZARVO_DISPLAY_SERVER_PID"
      server_on() { kill -CONT "$ZARVO_DISPLAY_SERVER_PID" 2>/dev/null || true; end_and_clean_up; }
      trap server_on EXIT
      delay=1
    else
      delay=$(printf '0.%03d' "${point//[^0-9]/}")
    fi
    # Started as a terminal starts it: a shell's background job would
    # ignore SIGINT, which the game then leaves ignored.
    env --default-signal=INT,TERM,HUP "$app/zarvo" >"$work/out" 2>"$work/err" &
    pid=$!
    sleep "$delay"
    start_ns=$(date +%s%N)
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    pid=""
    ms=$((($(date +%s%N) - start_ns) / 1000000))
    left=$(left_behind)
    echo "$point, $cause: ended in $ms ms, status $status, $(grep -c '^box ' "$app/box-record.txt" || true) boxes shown," \
      "left [${left% }]"
    [ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
    [ -z "$left" ] || fail "still alive: $left"
    [ "$ms" -lt 5000 ] || fail "took $ms ms to end"
    exit 0 ;;
esac

: >"$work/err"
case "$start" in
  plain | newline-folder) timeout -k 5 60 "$app/zarvo" >"$work/out" 2>"$work/err" & ;;
  sigchld-ignored)
    timeout -k 5 60 perl -e '$SIG{CHLD} = "IGNORE"; exec @ARGV or die' "$app/zarvo" >"$work/out" 2>"$work/err" & ;;
  stderr-closed) timeout -k 5 60 "$app/zarvo" >"$work/out" 2>&- & ;;
  nohup) timeout -k 5 60 nohup "$app/zarvo" >"$work/out" 2>"$work/err" & ;;
  loader)
    loader=$(readelf -l "$app/zarvo" | sed -n 's/.*Requesting program interpreter: \(.*\)]/\1/p')
    timeout -k 5 60 "$loader" "$app/zarvo" >"$work/out" 2>"$work/err" & ;;
  *) fail "unknown start" ;;
esac
pid=$!
# The game: timeout's child, or the child that perl or nohup became.
for _ in $(seq 1 100); do
  game=$(ps -o pid= --ppid "$pid" | tr -d ' ')
  [ -n "$game" ] && break
  sleep 0.05
done
[ -n "$game" ] || fail "the game did not start"

boxes_shown() { grep -c '^box ' "$app/box-record.txt" || true; }

# Everything the game started, found while it is at the point.
descendants() {  # pid
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    echo "$child"
    descendants "$child"
  done
}
help=$(wait_window Zarvo none box)
case "$point" in
  help-box) ;;
  play | minimised)
    xdotool windowactivate --sync "$help" key --clearmodifiers Return
    main=$(wait_window Zarvo)
    wait_covers_screen "$main"
    if [ "$point" = minimised ]; then
      # A minimised game waits in its pump, tick by tick, drawing nothing.
      xdotool windowminimize --sync "$main"
    fi
    ;;
  named-pipe)
    xdotool windowactivate --sync "$help" key --clearmodifiers Return
    ;;
  failure-box)
    xdotool windowactivate --sync "$help" key --clearmodifiers Return
    # The failure box's window may reuse the help box's X id: it is up
    # once the box program has recorded it and a process of the game's
    # shows a box.
    for _ in $(seq 1 400); do
      [ "$(boxes_shown)" -ge 2 ] && [ -n "$(descendants "$game")" ] && [ -n "$(windows_named Zarvo)" ] && break
      sleep 0.05
    done
    wait_window Zarvo none box >/dev/null
    ;;
  *) fail "unknown point" ;;
esac
sleep 0.3

started=$(descendants "$game" | tr '\n' ' ')
if [ "$point" = help-box ] || [ "$point" = failure-box ]; then
  [ -n "$started" ] || fail "no process of the game's shows the box"
fi

boxes=$(boxes_shown)
case "$cause" in
  x-killed) expected=1; signal_to=$ZARVO_DISPLAY_SERVER_PID; signal=TERM ;;
  sigterm) expected=143; signal_to=$game; signal=TERM ;;
  sigint) expected=130; signal_to=$game; signal=INT ;;
  sighup) expected=129; signal_to=$game; signal=HUP ;;
  box-killed) expected=1; signal_to=$(pgrep -P "$game" -x zarvo-box); signal=KILL ;;
  sigkill) expected=137; signal_to=$game; signal=KILL ;;
  *) fail "unknown cause" ;;
esac
[ "$start" != nohup ] || [ "$cause" != sighup ] || expected=143
[ -n "$signal_to" ] || fail "no process to send SIG$signal to"
start_ns=$(date +%s%N)
kill -s "$signal" "$signal_to"
if [ "$start" = nohup ] && [ "$cause" = sighup ]; then
  # Both come while the game plays: the first pending one would be taken
  # first, and SIGHUP is the lower number.
  kill -s TERM "$game"
fi
if [ "$cause" = box-killed ] && [ "$point" = help-box ]; then
  # The game says that its box could not be shown, in a box of its own.
  # (The failure box's line is on standard error already: without its box
  # the game ends.)
  for _ in $(seq 1 200); do
    [ "$(boxes_shown)" -gt "$boxes" ] && break
    kill -0 "$game" 2>/dev/null || fail "the game ended without saying why"
    sleep 0.05
  done
  [ "$(boxes_shown)" -gt "$boxes" ] || fail "no box says that the box could not be shown"
  boxes=$((boxes + 1))
  report=$(wait_window Zarvo none box)
  xdotool windowactivate --sync "$report" key --clearmodifiers Return
fi
status=0
wait "$pid" || status=$?
pid=""
end_ns=$(date +%s%N)
ms=$(((end_ns - start_ns) / 1000000))
# Alive: not ended, or ended and not yet reaped (a zombie) by whoever
# took it over. A game killed outright takes nothing down itself: what it
# started must go by itself, within a second.
still_alive() {
  left=""
  for p in $game $started; do
    state=$(ps -o stat= -p "$p" 2>/dev/null || true)
    [ -n "$state" ] && [ "${state#Z}" = "$state" ] && left="$left $p ($(ps -o cmd= -p "$p"))"
  done
  [ -n "$left" ]
}
for _ in $(seq 1 20); do
  still_alive || break
  [ "$cause" = sigkill ] || break
  sleep 0.05
done
echo "$point, $cause, $start: ended in $ms ms, status $status, started [${started% }], left [${left# }]," \
  "$(boxes_shown) boxes shown"
[ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
# One box for each thing said, and no complaint of a box that the
# display's end took away (the game ends at the display's loss, with
# Xlib's own lines).
# (With frame.bmp a named pipe the signal may come as the failure box does.)
[ "$point" = named-pipe ] || [ "$(boxes_shown)" = "$boxes" ] || fail "$(boxes_shown) boxes shown, expected $boxes"
[ "$cause" = box-killed ] || ! grep -Ei 'zenity|cannot show' "$work/err" || fail "standard error has a box's complaint"
if [ "$cause" = box-killed ] && [ "$point" = help-box ]; then
  grep -q '^zarvo: .*cannot show the message box: zarvo-box was ended by signal 9' "$work/err" ||
    fail "standard error does not say that the box program was killed"
fi
[ -z "$left" ] || fail "still alive:$left"
[ "$ms" -lt 5000 ] || fail "took $ms ms to end"
