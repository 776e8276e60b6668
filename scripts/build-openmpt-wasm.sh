#!/usr/bin/env bash
# Builds Debian's libopenmpt source as a static WebAssembly library with Debian's emscripten,
# once: the result (DIR/install: include/ and lib/libopenmpt.a) is reused while this script, the
# fetch script and the shared configure options (no optional codec: the show plays a plain
# module) are unchanged. A copy is kept in the user's cache folder as well, so a fresh clone
# (CI's) on the same machine skips the build.
# Usage: scripts/build-openmpt-wasm.sh [DIR]    (DIR defaults to build-web/openmpt)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-web/openmpt}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
prefix=$dir/install
stamp=$prefix/.built-by
key=$(cat "$0" "$root/scripts/fetch-openmpt-source.sh" "$root/scripts/openmpt-options.sh" | sha256sum | cut -d' ' -f1)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
  exit 0
fi
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavir/openmpt-wasm-$key
if [ -f "$cache/.built-by" ]; then
  rm -rf "$prefix"
  cp -a "$cache" "$prefix"
  echo "build-openmpt-wasm: reused the build in $cache"
  exit 0
fi
command -v emconfigure >/dev/null || {
  echo "build-openmpt-wasm: emscripten is missing (scripts/install-web-deps.sh installs it)" >&2
  exit 1
}
# Debian's emscripten finds its node modules (acorn) only there; the loaders' fetch fails under
# node 18 and later, which configure's test programs run in.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

started=$(date +%s)
rm -rf "$prefix" "$dir/obj"
src=$("$root/scripts/fetch-openmpt-source.sh" "$dir/src")
. "$root/scripts/openmpt-options.sh"
mkdir -p "$dir/obj"
cd "$dir/obj"

echo "build-openmpt-wasm: configuring and building"
# No --host: emconfigure points the tools at emcc itself, and configure takes that as native.
emconfigure "$src/configure" -q --prefix="$prefix" \
  CFLAGS="-O2" CXXFLAGS="-O2 -fexceptions" LDFLAGS="-fexceptions" \
  "${openmpt_configure_options[@]}" >"$dir/configure.log" 2>&1 ||
  { tail -n 30 "$dir/configure.log" >&2; exit 1; }
emmake make -s -j "$(nproc)" >"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
emmake make -s install >>"$dir/make.log" 2>&1 || { tail -n 30 "$dir/make.log" >&2; exit 1; }
cd "$dir"
rm -rf "$dir/obj"
echo "$key" >"$stamp"
if mkdir -p "$(dirname "$cache")" 2>/dev/null; then
  rm -rf "$cache.partial"
  cp -a "$prefix" "$cache.partial" && mv "$cache.partial" "$cache" || rm -rf "$cache.partial"
fi
echo "build-openmpt-wasm: done in $(( $(date +%s) - started )) s, $(du -h "$prefix/lib/libopenmpt.a" | cut -f1) in $prefix"
