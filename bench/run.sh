#!/usr/bin/env bash
# make bench: the benchmarks, one after the other on the display
# scripts/with-display.sh gives them, each against its floor in the same run.
#   bench/run.sh BUILD_DIR [compare]
# With "compare", only the game against the bare programs (bench_compare),
# as make bench runs it on its second, larger screen.
set -euo pipefail
build=$1
only=${2:-}
if [ -z "${DISPLAY:-}" ]; then
  echo "bench/run.sh: DISPLAY is not set; run under scripts/with-display.sh" >&2
  exit 1
fi
echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg), X screen $(xdpyinfo | awk '/dimensions:/ {print $2}') depth $(xdpyinfo | awk '/depth of root window/ {print $5}')"
echo
# The game's finished picture, for the bare programs to show.
pictures=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-bench.XXXXXX")
trap 'rm -rf "$pictures"' EXIT
timeout -k 5 120 "$build/bench_frame" --picture "$pictures" >/dev/null
timeout -k 5 900 "$build/bench_compare" --picture "$pictures/start.target"
[ "$only" = compare ] && exit 0
timeout -k 5 600 "$build/bench_frame"
echo
timeout -k 5 300 "$build/bench_startup" --runs 30
echo
timeout -k 5 300 "$build/bench_steps" --benchmark_min_time=0.2
echo
timeout -k 5 120 "$(dirname "$0")/idle_cpu.sh" "$build/zarvo"
