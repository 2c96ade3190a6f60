#!/usr/bin/env bash
# The sanitizer build's test launcher: runs a test program, and gives it a
# second run in one case only. LeakSanitizer's tracer (the helper that stops
# every thread to look for leaks at exit) now and then crashes itself while
# Mesa's and SDL's threads wind down: "Tracer caught signal 11", then
# "LeakSanitizer has encountered a fatal error". That is the tool failing,
# not a finding, and it says nothing about leaks. A run that ends that way
# after GoogleTest reported every test passed is run once more; any other
# failure, and a second crash, stand.
#   scripts/lsan-tracer-retry.sh PROGRAM ARGS...
set -uo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-lsan.XXXXXX")
trap 'rm -rf "$work"' EXIT

run() {
  "$@" >"$work/out" 2>"$work/err"
  local status=$?
  cat "$work/out"
  cat "$work/err" >&2
  return $status
}

tracer_crash_after_passing() {
  grep -q 'Tracer caught signal' "$work/err" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$work/err" &&
    ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$work/err" &&
    grep -q '^\[  PASSED  \]' "$work/out" &&
    ! grep -q '^\[  FAILED  \]' "$work/out"
}

run "$@"
status=$?
if [ $status -ne 0 ] && tracer_crash_after_passing; then
  echo "lsan-tracer-retry: LeakSanitizer's tracer crashed after every test passed; running once more" >&2
  run "$@"
  status=$?
fi
exit $status
