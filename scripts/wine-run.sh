#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix: the
# emulator ctest runs the Windows test programs through.
#   scripts/wine-run.sh [--dlls FOLDER] program.exe args...
# The prefix is ZARVO_WINEPREFIX (set by scripts/with-wine.sh). --dlls adds
# a folder where the program finds its DLLs (SDL2's and libepoxy's lie in
# the build tree's top, the test programs one below); the programs it
# starts find them there too. Wine reports a DLL it cannot load
# (err+module) instead of a bare status; its debugger never waits on a
# crash (the program just ends).
set -euo pipefail
: "${ZARVO_WINEPREFIX:?scripts/with-wine.sh sets up the Wine prefix}"
if [ "${1:-}" = --dlls ]; then
  dir=$(cd "$2" && pwd)
  export WINEPATH="Z:${dir//\//\\}${WINEPATH:+;$WINEPATH}"  # Wine's drive Z: is the root folder
  shift 2
fi
export WINEPREFIX=$ZARVO_WINEPREFIX
export WINEDEBUG=${ZARVO_WINEDEBUG:--all,err+module}
# ZARVO_WINEDLLOVERRIDES adds a test's own (d3d9= switches Direct3D 9 off).
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d${ZARVO_WINEDLLOVERRIDES:+;$ZARVO_WINEDLLOVERRIDES}"

exec wine "$@"
