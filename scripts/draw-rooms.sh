#!/usr/bin/env bash
# Draws the rooms of the code as the build links them: configures a scratch
# tree of the game alone with CMake's --graphviz, keeps the rooms' targets
# and the libraries they link, and writes docs/rooms.dot and docs/rooms.svg
# (Graphviz's dot, installed when missing). Run after changing how the rooms
# link; the rooms test (tests/architecture) checks that the drawing, the
# table in docs/architecture.md and the build agree.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dot >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q graphviz
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-rooms.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "zarvo rooms")
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_CUSTOM_TARGETS FALSE)
# Compile options and a header-only library, not rooms; the box program
# beside the game and the dl it links (the game only has it built first);
# and the files behind the libraries.
set(GRAPHVIZ_IGNORE_TARGETS "^zarvo_warnings$" "^zarvo_fp$" "^zarvo_fast_float$" "^zarvo-box$" "^dl$" "^/")
OPTIONS
cmake -S . -B "$scratch" -G Ninja --graphviz="$scratch/rooms.dot" >/dev/null
# The legend goes: the drawing is of the rooms alone.
awk '/^subgraph clusterLegend/ { skip = 1 } skip && /^}/ { skip = 0; next } !skip' "$scratch/rooms.dot" >docs/rooms.dot
dot -Tsvg docs/rooms.dot -o docs/rooms.svg
echo "draw-rooms: docs/rooms.dot and docs/rooms.svg"
