#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, started before the command
# and ended after it, whatever happens.
#   scripts/with-wine.sh command args...
# Wine's server is started first, persistent, in the prefix's empty folder
# (it must exist for the server to start there); then the prefix's first
# boot and Wine's desktop, with their output sent to a log: a helper that a
# test's program started would hold ctest's output pipe, and ctest would
# wait for it to the test's time limit. Each step must succeed.
#
# The server must stay up for the whole command. Left to itself it ends,
# with Wine's services and desktop, a few seconds after the last program,
# and a pause between tests took the whole session down: the next program
# booted it again, racing the old one's end. (Started before the prefix's
# folder existed, wineserver -p could not start at all, and nothing
# checked it.) A persistent server goes down only when told to, below.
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
failed() {  # what did not start
  echo "with-wine: $1" >&2
  cat "$work"/*.log >&2
  exit 1
}
server_runs() {  # whether this prefix's server runs
  local p
  for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
    # (a process gone since pgrep listed it has no environment to read)
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$ZARVO_WINEPREFIX" && return 0
  done
  return 1
}
wine_env=(env WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=;winedbg.exe=d")
mkdir "$WINEPREFIX"
"${wine_env[@]}" wineserver -p </dev/null >"$work/wineserver.log" 2>&1 || failed "Wine's server did not start"
server_runs || failed "Wine's server did not stay up"
"${wine_env[@]}" wineboot -i </dev/null >"$work/wineboot.log" 2>&1 || failed "the prefix did not boot"
# Wine's services and its desktop (explorer.exe) start with the first
# programs the server runs and stay as long as it does: started here by the
# prefix's boot and by a program that asks for the desktop, they write to
# the log, not to a test's output.
"${wine_env[@]}" wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >>"$work/wineboot.log" 2>&1 ||
  failed "Wine's desktop did not start"
"$@"
