#!/usr/bin/env bash
# The end always comes: the real program, on a display of its own
# (scripts/with-display.sh, which names its server's process), is brought
# to a point (playing, minimised, the help box up, the failure box up) and
# then ended from outside (the X server killed, or SIGTERM, SIGINT, SIGHUP
# sent to the game, as a session's end does). It must end within a second (asserted at
# 5 s on a loaded machine; the time is printed), with the status of that
# cause, and nothing it started (by process id, found while it was at the
# point) may still be alive.
#   scripts/with-display.sh session_end_e2e.sh ZARVO BUILD_DIR POINT CAUSE
# POINT: play, minimised, help-box, failure-box; CAUSE: x-killed, sigterm, sigint, sighup.
set -euo pipefail

zarvo=$1
build=$2
point=$3
cause=$4

# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"

need_display session_end_e2e
[ -n "${ZARVO_DISPLAY_SERVER_PID:-}" ] || { echo "session_end_e2e: run under scripts/with-display.sh" >&2; exit 1; }
scratch_folder zarvo-session-end

fail() {
  echo "session_end_e2e $point $cause: $*" >&2
  for f in out err; do echo "--- game std$f:" >&2; cat "$work/$f" >&2 || true; done
  exit 1
}

app="$work/app"
mkdir -p "$app"
cp "$zarvo" "$app/zarvo"
cp "$build/cube.dat" "$app/"
cp -r "$build/textures" "$app/"
[ "$point" != failure-box ] || rm "$app/textures/frame.bmp"

timeout -k 5 60 "$app/zarvo" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 1 100); do
  game=$(ps -o pid= --ppid "$pid" | tr -d ' ')
  [ -n "$game" ] && break
  sleep 0.05
done
[ -n "$game" ] || fail "the game did not start"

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
  failure-box)
    xdotool windowactivate --sync "$help" key --clearmodifiers Return
    # The failure box's window may reuse the help box's X id: it is up
    # once the line is written and a process of the game's shows a box.
    for _ in $(seq 1 400); do
      grep -q '^zarvo: cannot start: ' "$work/err" && [ -n "$(descendants "$game")" ] &&
        [ -n "$(windows_named Zarvo)" ] && break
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

case "$cause" in
  x-killed) expected=1; signal_to=$ZARVO_DISPLAY_SERVER_PID; signal=TERM ;;
  sigterm) expected=143; signal_to=$game; signal=TERM ;;
  sigint) expected=130; signal_to=$game; signal=INT ;;
  sighup) expected=129; signal_to=$game; signal=HUP ;;
  *) fail "unknown cause" ;;
esac
start_ns=$(date +%s%N)
kill -s "$signal" "$signal_to"
status=0
wait "$pid" || status=$?
pid=""
end_ns=$(date +%s%N)
ms=$(((end_ns - start_ns) / 1000000))
left=""
for p in $game $started; do
  kill -0 "$p" 2>/dev/null && left="$left $p ($(ps -o cmd= -p "$p"))"
done
echo "$point, $cause: ended in $ms ms, status $status, started [${started% }], left [${left# }]"
[ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
[ -z "$left" ] || fail "still alive:$left"
[ "$ms" -lt 5000 ] || fail "took $ms ms to end"
