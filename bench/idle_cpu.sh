#!/usr/bin/env bash
# The real game's CPU use while it runs, while it is minimised and while it
# is hidden (unmapped), each over the same stretch of wall time: the share
# of one core its process (all threads, the renderer's too) used.
#   bench/idle_cpu.sh ZARVO [SECONDS]
set -euo pipefail
zarvo=$1
seconds=${2:-3}
# shellcheck source=../tests/e2e/x_windows.sh
source "$(dirname "$0")/../tests/e2e/x_windows.sh"
need_display idle_cpu.sh
scratch_folder zarvo-idle
fail() {
  echo "idle_cpu.sh: $*" >&2
  cat "$work/err" >&2 || true
  exit 1
}

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of the game itself (timeout's child), all its threads
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
map_state() { xwininfo -id "$1" | awk '/Map State:/ { print $3 }'; }
wait_state() {  # window state
  for _ in $(seq 1 200); do
    [ "$(map_state "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "window $1 never became $2 (it is $(map_state "$1"))"
}
share_of_core() {  # label: measures $seconds seconds of the process's CPU time
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v b="$before" -v a="$after" -v hz="$ticks_per_second" -v s="$seconds" -v l="$1" \
    'BEGIN { printf "  %-10s %5.1f%% of one core\n", l, 100 * (a - b) / hz / s }'
}

launch_game
box=$(wait_window Zarvo)
game=$(pgrep -P "$pid" -x zarvo) || fail "no game process under timeout"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
# Once the box is gone the one window of this name is the main window (the
# box's own X connection may hand a later window the id it had).
wait_gone "$box"
main=$(wait_window Zarvo)
for _ in $(seq 1 200); do
  [ "$(size_of "$main")" = "1024x768" ] && break
  sleep 0.05
done
[ "$(size_of "$main")" = "1024x768" ] || fail "the game does not cover the screen"

echo "the game's CPU use over ${seconds} s each:"
share_of_core running
xdotool windowminimize --sync "$main"
wait_state "$main" IsUnMapped
share_of_core minimised
xdotool windowactivate --sync "$main" 2>/dev/null
wait_state "$main" IsViewable
share_of_core restored
xdotool windowunmap --sync "$main"
wait_state "$main" IsUnMapped
share_of_core hidden
xdotool windowmap --sync "$main"
wait_state "$main" IsViewable
xdotool key --window "$main" Escape
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end on Esc"
wait "$pid" || fail "the game ended with status $?"
pid=""
