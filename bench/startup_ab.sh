#!/usr/bin/env bash
# Two builds of the game against each other from the help box to the first
# frame: one `bench_compare --child` run of each a round, A then B, so the
# machine's drift falls on both alike; the medians and ranges of "help box
# closed -> first frame presented" and of the peak resident memory.
#   bench/startup_ab.sh BUILD_A BUILD_B [ROUNDS]
# Run under scripts/with-display.sh; LP_NUM_THREADS, when set, is passed on.
set -euo pipefail
a=$1
b=$2
rounds=${3:-30}
if [ -z "${DISPLAY:-}" ]; then
  echo "startup_ab.sh: DISPLAY is not set; run under scripts/with-display.sh" >&2
  exit 1
fi
for build in "$a" "$b"; do
  [ -x "$build/bench_compare" ] || { echo "startup_ab.sh: $build/bench_compare is missing" >&2; exit 1; }
done
results=$(mktemp "${TMPDIR:-/tmp}/zarvo-ab.XXXXXX")
trap 'rm -f "$results"' EXIT
for _ in $(seq 1 "$rounds"); do
  for which in A B; do
    build=$a
    [ "$which" = B ] && build=$b
    # first frame (ns), frame ms, CPU ms, peak kB, help box asked (ns), ...
    read -r first _ _ peak help _ < <(timeout -k 5 60 "$build/bench_compare" --child 1 20 2>/dev/null)
    echo "$which $(( (first - help) / 1000 )) $peak" >>"$results"
  done
done
summary() {  # column of the results, its unit divisor, its name
  for which in A B; do
    awk -v w="$which" -v c="$1" -v d="$2" '$1 == w { print $c / d }' "$results" | sort -n |
      awk -v w="$which" -v n="$3" '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "  %s %-34s median %8.1f  [%.1f .. %.1f], %d runs\n", w, n, m, v[1], v[NR], NR }'
  done
}
echo "A = $a, B = $b, LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
summary 2 1000 "help box -> first frame (ms)"
summary 3 1024 "peak resident (MB)"
