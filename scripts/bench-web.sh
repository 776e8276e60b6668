#!/usr/bin/env bash
# The browser build's frame time against native, scene by scene, with and without -msimd128:
# builds build-web (SIMD) and build-web-nosimd, tavir-render in build-web/host, and runs
# bench/web/scene_bench.mjs over them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-web.sh" "$root/build-web" >/dev/null
TAVIR_WEB_CXXFLAGS= "$root/scripts/build-web.sh" "$root/build-web-nosimd" >/dev/null
cmake --build "$root/build-web/host" --target tavir-render >/dev/null
ws=($("$root/scripts/node-websocket-flag.sh"))
node "${ws[@]}" "$root/bench/web/scene_bench.mjs" "$root/build-web/host/tavir-render" \
  simd="$root/build-web" no-simd="$root/build-web-nosimd"
