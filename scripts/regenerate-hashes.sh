#!/usr/bin/env bash
# Rewrites every table of recorded hashes (the golden frames, the all-ticks
# sweep's shards, the starfield's frames, the lattice's work tables) from what
# the tests compute now, in the source files they were built from.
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

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target "${tests[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each test prints "@@ recorded hashes <file> <table>", the table's new lines
# and "@@ end"; the lines go between the table's markers in that file.
splice() {
  local file=$1 table=$2 body=$3
  awk -v table="$table" -v body="$body" '
    BEGIN { while ((getline line < body) > 0) lines = lines line "\n" }
    !inside && $0 ~ ("// recorded hashes: " table "$") { print; printf "%s", lines; inside = 1; found = 1; next }
    inside && /\/\/ end of recorded hashes$/ { inside = 0 }
    !inside { print }
    END { if (!found || inside) exit 3 }' "$file" >"$work/spliced" ||
    { echo "regenerate-hashes: no markers for $table in $file" >&2; exit 1; }
  if cmp -s "$work/spliced" "$file"; then
    echo "$table: unchanged"
  else
    cat "$work/spliced" >"$file"
    echo "$table: rewritten in $file"
  fi
}

for test in "${tests[@]}"; do
  TAVIR_PRINT_HASHES=1 "$build/tests/$test" >"$work/$test.out" ||
    { cat "$work/$test.out" >&2; echo "regenerate-hashes: $test failed" >&2; exit 1; }
  tables=0
  while IFS= read -r line; do
    if [[ $line == "@@ recorded hashes "* ]]; then
      read -r file table <<<"${line#@@ recorded hashes }"
      [[ $file == "$PWD/"* ]] ||
        { echo "regenerate-hashes: $build was built from another tree ($file)" >&2; exit 1; }
      : >"$work/body"
      while IFS= read -r line && [ "$line" != "@@ end" ]; do printf '%s\n' "$line" >>"$work/body"; done
      splice "$file" "$table" "$work/body"
      tables=$((tables + 1))
    fi
  done <"$work/$test.out"
  [ "$tables" -gt 0 ] || { echo "regenerate-hashes: $test printed no table" >&2; exit 1; }
done
