#!/usr/bin/env bash
# The Windows build's two devices under Wine, both on Mesa's llvmpipe: the
# frame at rest on the real window drawn by Direct3D 9 (the program's own
# choice, --device system, on the plain window it makes for it) against the
# same frame drawn by OpenGL (on a window made for OpenGL), one
# bench_systems.exe run of each a round, the order turning every round so
# that the machine's drift falls on both alike; the figure is the median of
# the rounds' Direct3D 9 / OpenGL ratios, beside the medians themselves.
#   bench/d3d9_opengl.sh WIN_BUILD [ROUNDS]
# Run under scripts/with-display.sh and scripts/with-wine.sh.
set -euo pipefail
windows=$1
rounds=${2:-8}
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] || [ -z "${ZARVO_WINEPREFIX:-}" ]; then
  echo "d3d9_opengl.sh: run under scripts/with-display.sh scripts/with-wine.sh" >&2
  exit 1
fi
[ -f "$windows/bench_systems.exe" ] || { echo "d3d9_opengl.sh: $windows/bench_systems.exe is missing" >&2; exit 1; }

results=$(mktemp "${TMPDIR:-/tmp}/zarvo-devices.XXXXXX")
trap 'rm -f "$results"' EXIT

# One run: the device's name and its median frame at rest (ms).
run() {  # d3d9 | opengl
  local out
  out=$(mktemp "${TMPDIR:-/tmp}/zarvo-devices-run.XXXXXX")
  local device=()
  [ "$1" = d3d9 ] && device=(--device system)
  timeout -k 5 120 "$here/scripts/wine-run.sh" "$windows/bench_systems.exe" --headless-frames 3 "${device[@]}" \
    >"$out" 2>"$out.err" </dev/null || true
  if ! grep -q '^main_to_first_frame ' "$out"; then
    echo "d3d9_opengl.sh: the $1 run printed no figures: $(tr -d '\r' <"$out.err" | tail -3)" >&2
    rm -f "$out" "$out.err"
    return 1
  fi
  tr -d '\r' <"$out" | awk -v d="$1" '{ print d, $4 }' >>"$results"
  rm -f "$out" "$out.err"
}

echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
run d3d9 && run opengl && : >"$results"  # not counted: the prefix and the page cache warm
for r in $(seq 1 "$rounds"); do
  if [ $((r % 2)) = 1 ]; then run d3d9 && run opengl; else run opengl && run d3d9; fi
done

awk '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  $1 == "d3d9" { nd++; D[nd] = $2 }
  $1 == "opengl" { ng++; G[ng] = $2 }
  END {
    n = nd < ng ? nd : ng
    for (i = 1; i <= n; i++) { d[i] = D[i]; g[i] = G[i]; q[i] = D[i] / G[i] }
    printf "%-22s %14s %12s %18s\n", "", "Direct3D 9 ms", "OpenGL ms", "Direct3D 9 / OpenGL"
    printf "%-22s %14.4f %12.4f %18.2f\n", "frame at rest", median(d, n), median(g, n), median(q, n)
    printf "(%d rounds, median of each round'\''s ratio; both under Wine on llvmpipe)\n", n
  }' "$results"
