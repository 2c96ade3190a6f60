#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, started before the command
# and ended after it, whatever happens.
#   scripts/with-wine.sh command args...
# Wine's server (kept running), the prefix's first boot and Wine's own
# helper programs are started here with their output sent to a log: a
# helper that a test's program started would hold ctest's output pipe, and
# ctest would wait for it to the test's time limit.
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-wine.XXXXXX")
export ZARVO_WINEPREFIX=$work/prefix
export WINEPREFIX=$ZARVO_WINEPREFIX
cleanup() {
  WINEPREFIX=$ZARVO_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$ZARVO_WINEPREFIX wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
(
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  wineserver -p </dev/null >"$work/wineserver.log" 2>&1
  wineboot -i </dev/null >"$work/wineboot.log" 2>&1
  # Wine's services and its desktop (explorer.exe) start with the first
  # programs the server runs and stay as long as it does: started here by
  # the prefix's boot and by a program that asks for the desktop, they write
  # to the log, not to a test's output.
  wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >>"$work/wineboot.log" 2>&1
) || { echo "with-wine: Wine did not start" >&2; cat "$work"/*.log >&2; exit 1; }
"$@"
