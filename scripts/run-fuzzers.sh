#!/usr/bin/env bash
# Runs each fuzzer for SECONDS on every core (one libFuzzer worker a core,
# sharing one working corpus), starting from its seeds in
# fuzz/corpus/<target>/ and what earlier runs added (kept in the build tree,
# not in the repository). Fails when any worker finds a crash, a leak, an
# input slower than 10 s or one needing over 2 GiB; prints each target's
# executions and corpus size.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail

build=$(cd "$1" && pwd)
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
  rm -f "$work"/fuzz-*.log
  before=$(find "$work/artifacts" -type f | wc -l)
  echo "== $target: $seconds s on $jobs workers"
  # The workers write their logs (fuzz-N.log) into the current folder.
  (cd "$work" && "$build/fuzz/fuzz_$target" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" \
     -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
     "$work/corpus" "$source_dir/fuzz/corpus/$target" >"$work/workers.log" 2>&1) || true
  executions=$(grep -h "stat::number_of_executed_units" "$work"/fuzz-*.log 2>/dev/null | awk '{ s += $2 } END { print s + 0 }')
  echo "executions: $executions; working corpus: $(find "$work/corpus" -type f | wc -l) inputs;" \
       "seeds: $(find "$source_dir/fuzz/corpus/$target" -type f | wc -l)"
  after=$(find "$work/artifacts" -type f | wc -l)
  if [ "$after" != "$before" ] || grep -qE "ERROR: libFuzzer|ERROR: AddressSanitizer|runtime error" "$work"/fuzz-*.log; then
    status=1
    echo "$target: FINDING (logs: $work/fuzz-*.log, inputs: $work/artifacts/)"
    grep -hE "finding:|ERROR|SUMMARY|Test unit written" "$work"/fuzz-*.log | head -20 || true
  fi
done
exit $status
