#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix: the
# emulator ctest runs the Windows test programs through.
#   scripts/wine-run.sh program.exe args...
# The prefix is ZARVO_WINEPREFIX (set by scripts/with-wine.sh), made on
# first use. Wine reports a DLL it cannot load (err+module) instead of a
# bare status; its debugger never waits on a crash (the program just ends).
set -euo pipefail
: "${ZARVO_WINEPREFIX:?scripts/with-wine.sh sets up the Wine prefix}"
export WINEPREFIX=$ZARVO_WINEPREFIX
export WINEDEBUG=${ZARVO_WINEDEBUG:--all,err+module}
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
exec wine "$@"
