#!/usr/bin/env bash
# The Windows build under Wine against the Linux build, one bench_systems
# run of each a round, the order turning every round so that the machine's
# drift falls on both alike; each figure as the median of the rounds'
# Windows / Linux ratios, beside the medians themselves:
#   launch -> first frame  the caller's clock from the spawn (Wine's loader
#                          included) to the first Present, the help box
#                          closed at once;
#   main -> first frame    the same from the program's main();
#   frame                  frames at rest on the real window (SDL and the
#                          OpenGL driver under Wine's, against the native);
#   headless frame         the game's loop on the recording device, a drag
#                          step every frame: the game's own code.
#   bench/windows_linux.sh BUILD WIN_BUILD [ROUNDS]
# Run under scripts/with-display.sh and scripts/with-wine.sh.
set -euo pipefail
linux=$1
windows=$2
rounds=${3:-8}
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] || [ -z "${ZARVO_WINEPREFIX:-}" ]; then
  echo "windows_linux.sh: run under scripts/with-display.sh scripts/with-wine.sh" >&2
  exit 1
fi
[ -x "$linux/bench_systems" ] || { echo "windows_linux.sh: $linux/bench_systems is missing" >&2; exit 1; }
[ -f "$windows/bench_systems.exe" ] || { echo "windows_linux.sh: $windows/bench_systems.exe is missing" >&2; exit 1; }

results=$(mktemp "${TMPDIR:-/tmp}/zarvo-systems.XXXXXX")
trap 'rm -f "$results"' EXIT

# One run: the system's name, then launch->first frame, main->first frame,
# frame and headless frame (ms). Wine's output goes to files, not pipes its
# server would hold open.
run() {
  local system=$1 out
  out=$(mktemp "${TMPDIR:-/tmp}/zarvo-systems-run.XXXXXX")
  local start end
  start=$(date +%s%N)
  if [ "$system" = linux ]; then
    timeout -k 5 120 "$linux/bench_systems" >"$out" 2>"$out.err" </dev/null || true
  else
    timeout -k 5 120 "$here/scripts/wine-run.sh" "$windows/bench_systems.exe" >"$out" 2>"$out.err" </dev/null || true
  fi
  end=$(date +%s%N)
  if ! grep -q '^main_to_first_frame ' "$out"; then
    echo "windows_linux.sh: the $system run printed no figures: $(tr -d '\r' <"$out.err" | tail -3)" >&2
    rm -f "$out" "$out.err"
    return 1
  fi
  tr -d '\r' <"$out" | awk -v s="$system" -v wall="$(( (end - start) / 1000 ))" \
    '{ print s, wall / 1000 - $8 + $2, $2, $4, $6 }' >>"$results"
  rm -f "$out" "$out.err"
}

steal() { awk '/^cpu / { print $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9, $9 }' /proc/stat; }
echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
read -r total0 steal0 < <(steal)
# A run of each first, not counted: Wine's prefix and the page cache warm.
run linux && run windows && : >"$results"
for r in $(seq 1 "$rounds"); do
  if [ $((r % 2)) = 1 ]; then run linux && run windows; else run windows && run linux; fi
done
read -r total1 steal1 < <(steal)

awk -v rounds="$rounds" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  $1 == "linux" { nl++; for (k = 2; k <= 5; k++) L[k, nl] = $k }
  $1 == "windows" { nw++; for (k = 2; k <= 5; k++) W[k, nw] = $k }
  END {
    split("launch -> first frame|main -> first frame|frame|headless frame", name, "|")
    printf "%-22s %12s %12s %16s\n", "", "Linux ms", "Windows ms", "Windows / Linux"
    n = nl < nw ? nl : nw
    for (k = 2; k <= 5; k++) {
      delete l; delete w; delete q
      for (i = 1; i <= n; i++) { l[i] = L[k, i]; w[i] = W[k, i]; q[i] = W[k, i] / L[k, i] }
      printf "%-22s %12.4f %12.4f %16.2f\n", name[k - 1], median(l, n), median(w, n), median(q, n)
    }
    printf "(%d rounds of one run each, medians; ratios the medians of the rounds\x27 ratios)\n", n
  }' "$results"
awk -v t="$((total1 - total0))" -v s="$((steal1 - steal0))" 'BEGIN {
  p = t ? 100 * s / t : 0
  printf "CPU steal %.2f%% (%d of %d ticks over all CPUs)%s\n", p, s, t, (p > 2 ? ": the host was busy, the figures are not worth keeping" : "")
}'
