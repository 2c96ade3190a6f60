#!/usr/bin/env bash
# make bench: the three benchmarks, one after the other on the display
# scripts/with-display.sh gives them, each against its floor in the same run.
#   bench/run.sh BUILD_DIR
set -euo pipefail
build=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "bench/run.sh: DISPLAY is not set; run under scripts/with-display.sh" >&2
  exit 1
fi
echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg), X screen depth $(xdpyinfo | awk '/depth of root window/ {print $5}')"
echo
timeout -k 5 600 "$build/bench_frame"
echo
timeout -k 5 300 "$build/bench_startup"
echo
timeout -k 5 300 "$build/bench_steps" --benchmark_min_time=0.2
echo
timeout -k 5 120 "$(dirname "$0")/idle_cpu.sh" "$build/zarvo"
