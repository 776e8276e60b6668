#!/usr/bin/env bash
# Builds Debian's libopenmpt source as a static library for TARGET, once: windows
# (64-bit, mingw-w64), wasm (Debian's emscripten), or fuzz (this machine's clang with the
# fuzz build's instrumentation, so the fuzzer is guided by, and checks, the decoder itself). The result, DIR/install (include/,
# lib/libopenmpt.a), is reused while this script, the fetch script and the shared configure
# options are unchanged. A copy is kept in the user's cache folder, keyed the same way, so
# another clone on the same machine (CI's) takes it instead of building it again.
# Usage: scripts/build-openmpt.sh windows|wasm DIR, or fuzz DIR CFLAGS
#        (JOBS sets the parallel jobs, default every core)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-}
dir=${2:?usage: build-openmpt.sh windows|wasm DIR, or fuzz DIR CFLAGS}
flags=${3:-}
# Per target: the compiler to look for, configure's arguments, and what runs configure and make.
case $target in
  windows)
    host=x86_64-w64-mingw32
    # The posix-thread compilers: libopenmpt locks with std::mutex, which the win32-thread
    # flavour of GCC 12 lacks.
    tool=$host-g++-posix
    missing="$tool is missing (scripts/install-windows-deps.sh installs it)"
    configure_args=("--host=$host" "CC=$host-gcc-posix" "CXX=$host-g++-posix" CFLAGS=-O2 CXXFLAGS=-O2)
    configure_with=()
    make_with=(make)
    ;;
  wasm)
    tool=emconfigure
    missing="emscripten is missing (scripts/install-web-deps.sh installs it)"
    # No --host: emconfigure points the tools at emcc itself, and configure takes that as native.
    configure_args=(CFLAGS=-O2 "CXXFLAGS=-O2 -fexceptions" LDFLAGS=-fexceptions)
    configure_with=(emconfigure)
    make_with=(emmake make)
    # Debian's emscripten finds its node modules (acorn) only there; the loaders' fetch fails
    # under node 18 and later, which configure's test programs run in.
    export NODE_PATH=/usr/share/nodejs
    export NODE_OPTIONS=--no-experimental-fetch
    ;;
  fuzz)
    tool=clang
    missing="clang is missing (scripts/install-fuzz-deps.sh installs it)"
    [ -n "$flags" ] || { echo "usage: build-openmpt.sh fuzz DIR CFLAGS" >&2; exit 2; }
    configure_args=(CC=clang CXX=clang++ "CFLAGS=$flags" "CXXFLAGS=$flags")
    configure_with=()
    make_with=(make)
    ;;
  *)
    echo "usage: build-openmpt.sh windows|wasm DIR, or fuzz DIR CFLAGS" >&2
    exit 2
    ;;
esac

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
prefix=$dir/install
stamp=$prefix/.built-by
key=$target-$( (cat "$0" "$root/scripts/fetch-openmpt-source.sh" "$root/scripts/openmpt-options.sh"
                echo "$flags") | sha256sum | cut -d' ' -f1)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavir/openmpt-$key

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
  exit 0
fi
if [ -f "$cache/.built-by" ] && [ "$(cat "$cache/.built-by")" = "$key" ]; then
  rm -rf "$prefix"
  cp -a "$cache" "$prefix"
  echo "build-openmpt: reused the $target build in $cache"
  exit 0
fi
command -v "$tool" >/dev/null || { echo "build-openmpt: $missing" >&2; exit 1; }

started=$(date +%s)
rm -rf "$prefix" "$dir/obj"
src=$("$root/scripts/fetch-openmpt-source.sh" "$dir/src")
# shellcheck source=SCRIPTDIR/openmpt-options.sh
. "$root/scripts/openmpt-options.sh"
mkdir -p "$dir/obj"
cd "$dir/obj"

echo "build-openmpt: configuring and building for $target"
log() { tail -n 30 "$1" >&2; exit 1; }
"${configure_with[@]}" "$src/configure" -q --prefix="$prefix" "${configure_args[@]}" \
  "${openmpt_configure_options[@]}" >"$dir/configure.log" 2>&1 || log "$dir/configure.log"
"${make_with[@]}" -s -j "${JOBS:-$(nproc)}" >"$dir/make.log" 2>&1 || log "$dir/make.log"
"${make_with[@]}" -s install >>"$dir/make.log" 2>&1 || log "$dir/make.log"
# With its debug info the Windows archive is about twenty times larger.
if [ "$target" = windows ]; then
  "$host-strip" --strip-debug "$prefix/lib/libopenmpt.a"
fi
cd "$dir"
rm -rf "$dir/obj"
echo "$key" >"$stamp"
# The cache copy appears whole or not at all, so a build that stops half-way leaves none.
if mkdir -p "$(dirname "$cache")" 2>/dev/null; then
  rm -rf "$cache.partial"
  { cp -a "$prefix" "$cache.partial" && rm -rf "$cache" && mv "$cache.partial" "$cache"; } || rm -rf "$cache.partial"
fi
echo "build-openmpt: $target done in $(( $(date +%s) - started )) s," \
  "$(du -h "$prefix/lib/libopenmpt.a" | cut -f1) in $prefix"
