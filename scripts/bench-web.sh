#!/usr/bin/env bash
# The browser build's frame time against native, scene by scene, with and without -msimd128:
# builds build-web (SIMD) and build-web-nosimd, the native build's tavir-render, and runs
# bench/web/scene_bench.mjs over them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=${TAVIR_HOST_BUILD:-$root/build}
"$root/scripts/build-web.sh" "$root/build-web" >/dev/null
TAVIR_WEB_PRESET=web-nosimd "$root/scripts/build-web.sh" "$root/build-web-nosimd" >/dev/null
cmake --build "$host" --target tavir-render >/dev/null
read -r -a ws <<<"$("$root/scripts/node-websocket-flag.sh")"
node "${ws[@]}" "$root/bench/web/scene_bench.mjs" "$host/tavir-render" \
  simd="$root/build-web" no-simd="$root/build-web-nosimd"
