#!/usr/bin/env bash
# Builds Debian's libopenmpt source with clang under the fuzz build's
# instrumentation (libFuzzer's coverage, ASan, UBSan) as a static library, so
# the module target's inputs are guided by, and checked in, the decoder itself
# rather than only our side of it. Once: the result (DIR/install, with its
# pkg-config file) is reused while this script, the fetch script and the shared
# configure options are unchanged, and kept in the user's cache folder too.
# Usage: scripts/build-openmpt-fuzz.sh DIR CFLAGS
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?usage: build-openmpt-fuzz.sh DIR CFLAGS}
flags=${2:?usage: build-openmpt-fuzz.sh DIR CFLAGS}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
prefix=$dir/install
stamp=$prefix/.built-by
key=$( (cat "$0" "$root/scripts/fetch-openmpt-source.sh" "$root/scripts/openmpt-options.sh"; echo "$flags") |
  sha256sum | cut -d' ' -f1)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
  exit 0
fi
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavir/openmpt-fuzz-$key
if [ -f "$cache/.built-by" ]; then
  rm -rf "$prefix"
  cp -a "$cache" "$prefix"
  echo "build-openmpt-fuzz: reused the build in $cache"
  exit 0
fi

started=$(date +%s)
rm -rf "$prefix" "$dir/obj"
src=$("$root/scripts/fetch-openmpt-source.sh" "$dir/src")
. "$root/scripts/openmpt-options.sh"
mkdir -p "$dir/obj"
cd "$dir/obj"

echo "build-openmpt-fuzz: configuring and building"
"$src/configure" -q --prefix="$prefix" CC=clang CXX=clang++ CFLAGS="$flags" CXXFLAGS="$flags" \
  "${openmpt_configure_options[@]}" >"$dir/configure.log" 2>&1 ||
  { tail -n 30 "$dir/configure.log" >&2; exit 1; }
make -s -j "${JOBS:-$(nproc)}" >"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
make -s install >>"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
cd "$dir"
rm -rf "$dir/obj"
echo "$key" >"$stamp"
if mkdir -p "$(dirname "$cache")" 2>/dev/null; then
  rm -rf "$cache.partial"
  cp -a "$prefix" "$cache.partial" && mv "$cache.partial" "$cache" || rm -rf "$cache.partial"
fi
echo "build-openmpt-fuzz: done in $(( $(date +%s) - started )) s, in $prefix"
