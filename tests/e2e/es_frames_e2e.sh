#!/usr/bin/env bash
# The game's first frames drawn on an OpenGL ES 3.0 context against those
# drawn on OpenGL 3.3 core, under X: first_frames runs the game on the real
# window and device twice, once as the display offers it and once with
# Mesa held to OpenGL 3.1, as a Raspberry Pi's driver is, so that the
# device falls back to ES. Each of the five highlight brightnesses must
# match within one 16-bit step on all but 0.01 % of the pixels.
#   es_frames_e2e.sh FIRST_FRAMES STEP_COMPARE
set -euo pipefail

first_frames=$1
compare=$2
# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"
need_display es_frames
scratch_folder zarvo-es-frames

fail() { echo "es_frames: $*" >&2; exit 1; }

mkdir "$work/core" "$work/es"
timeout -k 5 120 "$first_frames" "$work/core" >"$work/core.out" || fail "the 3.3 core run failed: $(cat "$work/core.out")"
MESA_GL_VERSION_OVERRIDE=3.1 timeout -k 5 120 "$first_frames" "$work/es" >"$work/es.out" ||
  fail "the ES run failed: $(cat "$work/es.out")"
grep '^device: ' "$work/core.out"
grep '^device: ' "$work/es.out"
grep -q '^device: OpenGL: .*; OpenGL [0-9]' "$work/core.out" || fail "the first run did not draw on desktop OpenGL"
grep -q '^device: OpenGL: .*; OpenGL ES 3\.' "$work/es.out" || fail "the run with OpenGL 3.1 did not draw on OpenGL ES"
for n in 0 1 2 3 4; do
  echo -n "flash $n: "
  "$compare" "$work/core/flash-$n.target" "$work/es/flash-$n.target" 1 || fail "flash $n differs by more than one step"
done
