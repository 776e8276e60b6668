#!/usr/bin/env bash
# rings_test.sh SOURCE_DIR BUILD_DIR PROBE...: the rings hold.
#
# Each probe is a one-line file in BUILD_DIR/tests/core/ring_probes, built as
# ring_probe_<name> with the compile flags of one ring. A probe named *_inward
# includes what its ring may see and must compile; every other one includes a
# header from outside its ring and must fail because that header is not found.
#
# The compiler's default path holds headers no include root controls
# (libopenmpt's, <SDL2/SDL.h>, <gtk-3.0/...>), so the sources of the core, the
# ports and the loop are also read: angle includes must be the standard
# library's or the compiler's SIMD intrinsics, and quoted ones must name a file
# inside the ring or the rings within it.
set -uo pipefail
src=$1 build=$2
shift 2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for name in "$@"; do
  probe="$build/tests/core/ring_probes/$name.cpp"
  output=$(cmake --build "$build" --target "ring_probe_$name" 2>&1)
  built=$?
  if [[ $name == *_inward ]]; then
    [ $built -eq 0 ] || fail "$name: $(tr '\n' ' ' <"$probe")does not compile in its own ring:"$'\n'"$output"
    continue
  fi
  header=$(sed -n 's/^#include [<"]\(.*\)[>"]$/\1/p' "$probe" | head -n 1)
  if [ $built -eq 0 ]; then
    fail "$name: $header compiles where its ring must not see it"
  elif ! grep -q "$header: No such file or directory" <<<"$output"; then
    fail "$name: failed, but not for want of $header:"$'\n'"$output"
  else
    echo "ok: $name cannot include $header"
  fi
done

# The rings' sources, each with the include roots it may reach.
check_sources() {
  local ring=$1
  shift
  local file line header root found
  while IFS= read -r file; do
    while IFS= read -r line; do
      if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]*)\> ]]; then
        header=${BASH_REMATCH[1]}
        [[ $header =~ ^[a-z_]+$ || $header =~ ^[a-z0-9_]*intrin\.h$ || $header == arm_neon.h ||
           $header == wasm_simd128.h ]] || fail "$file: <$header> is outside the standard library ($ring)"
      elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
        header=${BASH_REMATCH[1]}
        found=
        if [[ $header != *..* ]]; then
          [ -f "$(dirname "$file")/$header" ] && found=yes
          for root in "$@"; do [ -f "$src/$root/$header" ] && found=yes; done
        fi
        [ -n "$found" ] || fail "$file: \"$header\" is not in ${*} ($ring)"
      fi
    done <"$file"
  done < <(find "$src/${1}" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)
}
check_sources core src/core
check_sources ports src/ports src/core
check_sources loop src/loop src/ports src/core

if [ $failures -gt 0 ]; then
  echo "$failures ring violations"
  exit 1
fi
echo "the rings hold"
