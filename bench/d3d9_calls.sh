#!/usr/bin/env bash
# The Direct3D 9 calls one frame of the game makes, from a recording of its
# frames (not a time): the Windows build's first_frames.exe plays the
# game's first frames on the program's own device (Direct3D 9 under Wine),
# with Wine's d3d9 trace on, and the calls Wine's Direct3D 9 saw are counted
# frame by frame, each frame ending with its Present. Prints the calls of
# the frame asked for (the 10th by default: the start at rest, the help box
# closed) with the count of each method, and the first frames' totals.
#   bench/d3d9_calls.sh WIN_BUILD [FRAME]
# Run under scripts/with-display.sh and scripts/with-wine.sh.
set -euo pipefail
windows=$1
frame=${2:-10}
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] || [ -z "${ZARVO_WINEPREFIX:-}" ]; then
  echo "d3d9_calls.sh: run under scripts/with-display.sh scripts/with-wine.sh" >&2
  exit 1
fi
[ -f "$windows/first_frames.exe" ] || { echo "d3d9_calls.sh: $windows/first_frames.exe is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-d3d9-calls.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! ZARVO_WINEDEBUG=-all,trace+d3d9 timeout -k 5 240 "$here/scripts/wine-run.sh" --dlls "$windows" \
     "$windows/first_frames.exe" "$work" system >"$work/out" 2>"$work/trace" </dev/null; then
  echo "d3d9_calls.sh: first_frames.exe failed: $(tr -d '\r' <"$work/out" | tail -3)" >&2
  exit 1
fi
tr -d '\r' <"$work/out" | grep '^device: '
# A call is a trace line of a Direct3D 9 method ("trace:d3d9:<method> iface ...").
awk -v want="$frame" '
  match($0, /:trace:d3d9:[A-Za-z0-9_]+ iface/) {
    method = substr($0, RSTART + 12, RLENGTH - 18)
    n++
    if (frames + 1 == want) count[method]++
    if (method == "d3d9_device_Present" || method == "d3d9_device_PresentEx") {
      frames++
      total[frames] = n
      n = 0
    }
  }
  END {
    if (frames < want) { print "d3d9_calls.sh: only " frames " frames were recorded" > "/dev/stderr"; exit 1 }
    line = "first frames:"
    for (i = 1; i <= frames && i <= 12; i++) line = line " " total[i]
    print line
    print "frame " want ": " total[want] " Direct3D 9 calls"
    for (m in count) printf "  %5d %s\n", count[m], m | "sort -rn"
  }' "$work/trace"
