#!/usr/bin/env bash
# Runs a command under a private Xvfb display with a window manager beside
# it, and tears both down afterwards, whatever happens.
#   scripts/with-display.sh [--depth 16|24] [--size WIDTHxHEIGHT] [--no-wm] command args...
# The screen is 1024x768 at depth 24 unless asked otherwise; --no-wm leaves
# the display bare, as some kiosk and xinit sessions are.
set -euo pipefail

depth=24
size=1024x768
wm=openbox
while :; do
  case "${1:-}" in
    --no-wm) wm=""; shift ;;
    --depth) depth=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) break ;;
  esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-x.XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x${depth}" -nolisten tcp -noreset 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display <"$work/displayfd" || { echo "with-display: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
# The server's process, for a test that takes the display away.
export ZARVO_DISPLAY_SERVER_PID=$xvfb_pid

if [ -n "$wm" ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi

export XDG_CACHE_HOME="${XDG_CACHE_HOME:-$work/cache}"
export MESA_SHADER_CACHE_DIR="$XDG_CACHE_HOME/mesa"
mkdir -p "$MESA_SHADER_CACHE_DIR"
"$@"
