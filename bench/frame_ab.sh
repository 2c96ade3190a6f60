#!/usr/bin/env bash
# Two builds of the game's frame against each other: one `bench_frame` run
# of each a round, the order turning each round, for LP_NUM_THREADS 1, 4
# and unset. Each run sets its game frames against its own floor (Clear +
# Present + pump), so B's game/floor ratio over A's in the same round is
# the figure that holds on a busy machine.
#   bench/frame_ab.sh BENCH_FRAME_A BENCH_FRAME_B [ROUNDS] [FRAMES]
# FRAME_AB_THREADS="1 4 default" chooses the thread settings.
# Each program lies beside the generated data it draws (a build tree's top
# folder). Run under scripts/with-display.sh.
set -euo pipefail
a=$1
b=$2
rounds=${3:-6}
frames=${4:-300}
if [ -z "${DISPLAY:-}" ]; then
  echo "frame_ab.sh: DISPLAY is not set; run under scripts/with-display.sh" >&2
  exit 1
fi
for program in "$a" "$b"; do
  [ -x "$program" ] || { echo "frame_ab.sh: $program is missing" >&2; exit 1; }
done
results=$(mktemp "${TMPDIR:-/tmp}/zarvo-frame-ab.XXXXXX")
trap 'rm -f "$results"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "A = $a"
echo "B = $b"
for threads in ${FRAME_AB_THREADS:-1 4 default}; do
  : >"$results"
  for round in $(seq 1 "$rounds"); do
    order="A B"
    [ $((round % 2)) = 0 ] && order="B A"
    for which in $order; do
      program=$a
      [ "$which" = B ] && program=$b
      if [ "$threads" = default ]; then
        out=$(env -u LP_NUM_THREADS timeout -k 5 300 "$program" --rounds 4 --frames "$frames")
      else
        out=$(LP_NUM_THREADS=$threads timeout -k 5 300 "$program" --rounds 4 --frames "$frames")
      fi
      game=$(sed -n 's/.*game frame  median \([0-9.]*\) ms.*/\1/p' <<<"$out")
      ratio=$(sed -n 's/.*ratio game\/floor \([0-9.]*\),.*/\1/p' <<<"$out")
      echo "$round $which $game $ratio" >>"$results"
    done
  done
  game_a=$(awk '$2 == "A" { print $3 }' "$results" | median)
  game_b=$(awk '$2 == "B" { print $3 }' "$results" | median)
  ratio_a=$(awk '$2 == "A" { print $4 }' "$results" | median)
  ratio_b=$(awk '$2 == "B" { print $4 }' "$results" | median)
  b_over_a=$(awk '{ r[$1 " " $2] = $4 } END { for (k in r) { split(k, p, " "); if (p[2] == "A") print r[p[1] " B"] / r[k] } }' "$results" | median)
  echo "LP_NUM_THREADS=$threads, $rounds rounds: game frame A $game_a ms, B $game_b ms;" \
       "game/floor A $ratio_a, B $ratio_b; B/A (median of the rounds') $b_over_a"
done
