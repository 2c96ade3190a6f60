#!/usr/bin/env bash
# Runs each fuzzer for SECONDS on every core, starting from its seeds in
# fuzz/corpus/<target>/ and what earlier runs added (kept in the build tree,
# not in the repository), and fails at the first finding. Prints each
# target's executions and corpus size.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail

build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(cube_reader picture)
jobs=${FUZZ_JOBS:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

status=0
for target in "${targets[@]}"; do
  work="$build/fuzz-runs/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "== $target: $seconds s on $jobs workers"
  # A slow input (10 s) or one needing over 2 GiB counts as a finding too.
  if ! "$build/fuzz/fuzz_$target" -fork="$jobs" -max_total_time="$seconds" \
       -timeout=10 -rss_limit_mb=2048 -ignore_timeouts=0 -ignore_ooms=0 \
       -artifact_prefix="$work/artifacts/" "$work/corpus" "$source_dir/fuzz/corpus/$target" \
       >"$work/log" 2>&1; then
    status=1
    echo "$target: FINDING (log: $work/log)"
    grep -E "ERROR|finding:|SUMMARY|Test unit written" "$work/log" | head -20 || true
  fi
  # The last progress line holds the executions so far and the corpus.
  grep -E '^#[0-9]+' "$work/log" | tail -1 || true
  echo "corpus: $(find "$work/corpus" -type f | wc -l) inputs in the working corpus," \
       "$(find "$source_dir/fuzz/corpus/$target" -type f | wc -l) seeds"
done
exit $status
