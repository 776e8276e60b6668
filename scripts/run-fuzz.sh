#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR/fuzz for SECONDS, all at once, each on
# one core, from its seed corpus in tests/fuzz/corpus. New inputs go to
# BUILD_DIR/fuzz/corpus/TARGET, findings to BUILD_DIR/fuzz/findings/TARGET,
# the log to BUILD_DIR/fuzz/TARGET.log. Fails when any target found anything.
# Usage: scripts/run-fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
seeds="$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/corpus"
out="$build/fuzz"

pids=()
targets=()
tmps=()
for program in "$out"/fuzz_*; do
  [ -x "$program" ] || continue
  target=${program##*/fuzz_}
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  # Its own temporary directory: the targets write their input to a file there.
  tmp=$(mktemp -d)
  tmps+=("$tmp")
  TMPDIR=$tmp ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target/" "$out/corpus/$target" "$seeds/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
  targets+=("$target")
done
[ ${#pids[@]} -gt 0 ] || { echo "run-fuzz: no fuzz programs in $out" >&2; exit 1; }

failed=0
for i in "${!pids[@]}"; do
  target=${targets[$i]}
  if ! wait "${pids[$i]}"; then failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$target.log" | grep -o '[0-9]*$' || echo '?')
  coverage=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$out/$target.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || echo '?')
  findings=$(find "$out/findings/$target" -type f | wc -l)
  echo "fuzz $target: $runs runs, $coverage, corpus $(find "$out/corpus/$target" -type f | wc -l) new inputs, $findings findings"
done
rm -rf "${tmps[@]}"
exit $failed
