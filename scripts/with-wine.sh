#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, started before the command
# and ended after it, whatever happens.
#   scripts/with-wine.sh command args...
# Wine's server and the prefix's first boot are started here with their
# output sent to a log: a helper process of Wine's that held ctest's output
# pipe would keep each test waiting, and a run could hang.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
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
  wineboot -i </dev/null >"$work/wineboot.log" 2>&1
  wineserver -w </dev/null >>"$work/wineboot.log" 2>&1 || true
  wineserver -p </dev/null >>"$work/wineserver.log" 2>&1
) || { echo "with-wine: Wine did not start" >&2; cat "$work"/*.log >&2; exit 1; }
"$@"
