#!/usr/bin/env bash
# Builds the Windows version into DIR (default build-win): installs what is missing, builds
# tavir-pack for this machine (in DIR/host) to pack the assets, libopenmpt for Windows (once,
# cached in DIR/openmpt), then DIR/tavir.exe and its tests with mingw-w64.
# WERROR=ON makes warnings errors, as in CI.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-win}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
native=$dir/host
jobs=${JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"
"$root/scripts/install-windows-deps.sh"

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$native" --target tavir-pack -j "$jobs" >/dev/null

"$root/scripts/build-openmpt-mingw.sh" "$dir/openmpt"

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DTAVIR_HOST_PACK="$native/tavir-pack" \
  -DTAVIR_OPENMPT_PREFIX="$dir/openmpt/install" \
  -DTAVIR_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j "$jobs"
