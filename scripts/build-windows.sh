#!/usr/bin/env bash
# Builds the Windows version into DIR (default build-win): installs what is missing, builds
# tavir-pack for this machine (in DIR/host) to pack the assets, libopenmpt for Windows (once,
# cached in DIR/openmpt), then DIR/tavir.exe and its tests with mingw-w64.
# WERROR=ON makes warnings errors, as in CI.
set -euo pipefail

# shellcheck source=SCRIPTDIR/cross-build-common.sh
. "$(dirname "$0")/cross-build-common.sh"
cross_build_dir build-win "${1:-}"

"$root/scripts/install-deps.sh"
"$root/scripts/install-windows-deps.sh"

build_host_pack

"$root/scripts/build-openmpt-mingw.sh" "$dir/openmpt"

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DTAVIR_HOST_PACK="$native/tavir-pack" \
  -DTAVIR_OPENMPT_PREFIX="$dir/openmpt/install" \
  -DTAVIR_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j "$jobs"
