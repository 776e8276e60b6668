#!/usr/bin/env bash
# rings_test.sh SOURCE_DIR: the rings' sources include nothing from outside.
#
# The compiler's default path holds headers no include root controls
# (libopenmpt's, <SDL2/SDL.h>, <gtk-3.0/...>), which the ring probes (the
# rings.* entries) cannot catch, so the sources of the core, the ports and the
# loop are read: angle includes must be the standard library's or the
# compiler's SIMD intrinsics, and quoted ones must name a file beside them, or
# one of the ring or the rings within it by its ring's path (core/..., ports/...).
set -uo pipefail
src=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check_sources RING FOLDER RING_PATH...: the sources in FOLDER, each quoted
# include found beside it or named by one of the RING_PATHs under src/.
check_sources() {
  local ring=$1
  local folder=$2
  shift 2
  local file line header root found lines
  while IFS= read -r file; do
    mapfile -t lines <"$file"
    for line in "${lines[@]}"; do
      if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]*)\> ]]; then
        header=${BASH_REMATCH[1]}
        [[ $header =~ ^[a-z_]+$ || $header =~ ^[a-z0-9_]*intrin\.h$ || $header == arm_neon.h ||
           $header == wasm_simd128.h ]] || fail "$file: <$header> is outside the standard library ($ring)"
      elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
        header=${BASH_REMATCH[1]}
        found=
        if [[ $header != *..* ]]; then
          [ -f "$(dirname "$file")/$header" ] && found=yes
          for root in "$@"; do [[ $header == "$root"/* && -f $src/src/$header ]] && found=yes; done
        fi
        [ -n "$found" ] || fail "$file: \"$header\" is not in ${*} ($ring)"
      fi
    done
  done < <(find "$src/$folder" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)
}
check_sources core src/core core
check_sources ports src/ports ports core
check_sources loop src/loop loop ports core

if [ $failures -gt 0 ]; then
  echo "$failures ring violations"
  exit 1
fi
echo "the rings' sources hold"
