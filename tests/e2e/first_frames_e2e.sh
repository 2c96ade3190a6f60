#!/usr/bin/env bash
# The game's first frames drawn two ways, under X, compared: first_frames
# runs the game on the real window and device, once as this build's
# reference (desktop OpenGL 3.3 core) and once as the command given after
# it runs it: with Mesa held to OpenGL 3.1, as a Raspberry Pi's driver is,
# so that the device falls back to OpenGL ES 3.0; or the arm64 build's
# under qemu-user. Each of the five highlight brightnesses must match
# within one 16-bit step on all but 0.01 % of the pixels, and the second
# run's device must be the one named.
#   first_frames_e2e.sh STEP_COMPARE FIRST_FRAMES DEVICE_PATTERN COMMAND...
# (COMMAND... is the second run, its last word its first_frames program;
# DEVICE_PATTERN an extended regular expression its "device:" line matches.)
set -euo pipefail

compare=$1
first_frames=$2
device_pattern=$3
shift 3
# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"
need_display first_frames
scratch_folder zarvo-first-frames

fail() { echo "first_frames_e2e: $*" >&2; exit 1; }

mkdir "$work/reference" "$work/other"
timeout -k 5 300 "$first_frames" "$work/reference" >"$work/reference.out" ||
  fail "the reference run failed: $(cat "$work/reference.out")"
timeout -k 5 300 "$@" "$work/other" >"$work/other.out" || fail "the second run failed: $(cat "$work/other.out")"
grep '^device: ' "$work/reference.out"
grep '^device: ' "$work/other.out"
grep -q '^device: OpenGL: .*; OpenGL [0-9]' "$work/reference.out" || fail "the reference run did not draw on desktop OpenGL"
grep -Eq "^device: $device_pattern" "$work/other.out" || fail "the second run's device is not $device_pattern"
for n in 0 1 2 3 4; do
  echo -n "flash $n: "
  "$compare" "$work/reference/flash-$n.target" "$work/other/flash-$n.target" 1 ||
    fail "flash $n differs by more than one step"
done
