#!/usr/bin/env bash
# Cross-builds Debian's libopenmpt source as a static library for 64-bit Windows, once:
# the result (DIR/install: include/, lib/libopenmpt.a, lib/pkgconfig/) is reused while this
# script and the scripts it uses are unchanged.
# Usage: scripts/build-openmpt-mingw.sh [DIR]    (DIR defaults to build-win/openmpt)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-win/openmpt}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
host=x86_64-w64-mingw32
prefix=$dir/install
stamp=$prefix/.built-by
key=$(cat "$0" "$root/scripts/fetch-openmpt-source.sh" "$root/scripts/openmpt-options.sh" | sha256sum | cut -d' ' -f1)
. "$root/scripts/openmpt-options.sh"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
  exit 0
fi
command -v $host-g++-posix >/dev/null || {
  echo "build-openmpt-mingw: $host-g++-posix is missing (scripts/install-windows-deps.sh installs it)" >&2
  exit 1
}

started=$(date +%s)
rm -rf "$prefix" "$dir/obj"
src=$("$root/scripts/fetch-openmpt-source.sh" "$dir/src")
mkdir -p "$dir/obj"
cd "$dir/obj"

echo "build-openmpt-mingw: configuring and building for $host"
# The posix-thread compilers: libopenmpt locks with std::mutex, which the win32-thread flavour of GCC 12 lacks.
"$src/configure" -q --host=$host --prefix="$prefix" \
  CC=$host-gcc-posix CXX=$host-g++-posix CFLAGS="-O2" CXXFLAGS="-O2" \
  "${openmpt_configure_options[@]}" >"$dir/configure.log" 2>&1 ||
  { tail -n 30 "$dir/configure.log" >&2; exit 1; }
make -s -j "$(nproc)" >"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
make -s install >>"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
# With its debug info the archive is about twenty times larger.
$host-strip --strip-debug "$prefix/lib/libopenmpt.a"
cd "$dir"
rm -rf "$dir/obj"
echo "$key" >"$stamp"
echo "build-openmpt-mingw: done in $(( $(date +%s) - started )) s, $(du -h "$prefix/lib/libopenmpt.a" | cut -f1) in $prefix"
