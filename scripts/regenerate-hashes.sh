#!/usr/bin/env bash
# Rewrites every table of recorded hashes in tests/data (the golden frames, the
# all-ticks sweep's shards, the starfield's frames, the lattice's work tables)
# whole, from what the tests compute now, then runs the tests against them.
#
# Run it only after a picture changed on purpose and the new stills were checked
# by eye (tavir-render frame / sheet); then read the diff, since a hash that moved
# where no picture should have is a fault to find, not to record.
#
# Usage: scripts/regenerate-hashes.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tests=(golden_test all_ticks_test starfield_test lattice_test)

[ -f "$build/CMakeCache.txt" ] || cmake --preset native -B "$build" >/dev/null
cmake --build "$build" --target "${tests[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each test prints "@@ recorded hashes <file>", the file's new text and "@@ end".
for test in "${tests[@]}"; do
  TAVIR_PRINT_HASHES=1 "$build/tests/$test" >"$work/$test.out" ||
    { cat "$work/$test.out" >&2; echo "regenerate-hashes: $test failed" >&2; exit 1; }
  tables=0
  while IFS= read -r line; do
    [[ $line == "@@ recorded hashes "* ]] || continue
    file=${line#@@ recorded hashes }
    [[ $file == "$PWD/tests/data/"*.txt ]] ||
      { echo "regenerate-hashes: $build was built from another tree ($file)" >&2; exit 1; }
    : >"$work/table"
    while IFS= read -r line && [ "$line" != "@@ end" ]; do printf '%s\n' "$line" >>"$work/table"; done
    if cmp -s "$work/table" "$file"; then
      echo "${file#"$PWD"/}: unchanged"
    else
      cat "$work/table" >"$file"
      echo "${file#"$PWD"/}: rewritten"
    fi
    tables=$((tables + 1))
  done <"$work/$test.out"
  [ "$tables" -gt 0 ] || { echo "regenerate-hashes: $test printed no table" >&2; exit 1; }
done

# The programs carry their tables: built again, they must pass with the new ones.
cmake --build "$build" --target "${tests[@]}" >/dev/null
for test in "${tests[@]}"; do
  "$build/tests/$test" --gtest_brief=1 >"$work/$test.out" 2>&1 ||
    { cat "$work/$test.out" >&2; echo "regenerate-hashes: $test fails with its new table" >&2; exit 1; }
done
