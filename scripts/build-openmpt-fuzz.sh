#!/usr/bin/env bash
# Builds Debian's libopenmpt source with clang under the fuzz build's
# instrumentation (libFuzzer's coverage, ASan, UBSan) as a static library, so
# the module target's inputs are guided by, and checked in, the decoder itself
# rather than only our side of it. Once: the result (DIR/install, with its
# pkg-config file) is reused while this script, the fetch script, the shared
# configure options and CFLAGS are unchanged.
# Usage: scripts/build-openmpt-fuzz.sh DIR CFLAGS
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?usage: build-openmpt-fuzz.sh DIR CFLAGS}
flags=${2:?usage: build-openmpt-fuzz.sh DIR CFLAGS}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
prefix=$dir/install
key=$( (cat "$0" "$root/scripts/fetch-openmpt-source.sh" "$root/scripts/openmpt-options.sh"; echo "$flags") |
  sha256sum | cut -d' ' -f1)
[ "$(cat "$prefix/.built-by" 2>/dev/null)" = "$key" ] && exit 0

started=$(date +%s)
rm -rf "$prefix" "$dir/obj" && mkdir -p "$dir/obj"
src=$("$root/scripts/fetch-openmpt-source.sh" "$dir/src")
. "$root/scripts/openmpt-options.sh"
cd "$dir/obj"

echo "build-openmpt-fuzz: configuring and building"
"$src/configure" -q --prefix="$prefix" CC=clang CXX=clang++ CFLAGS="$flags" CXXFLAGS="$flags" \
  "${openmpt_configure_options[@]}" >"$dir/configure.log" 2>&1 ||
  { tail -n 30 "$dir/configure.log" >&2; exit 1; }
make -s -j "${JOBS:-$(nproc)}" >"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
make -s install >>"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
rm -rf "$dir/obj"
echo "$key" >"$prefix/.built-by"
echo "build-openmpt-fuzz: done in $(( $(date +%s) - started )) s, in $prefix"
