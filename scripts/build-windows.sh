#!/usr/bin/env bash
# Builds the Windows version into DIR (default build-win) with the "windows" preset: installs
# what is missing, builds the native build's tavir-pack to pack the assets, libopenmpt for
# Windows (once, in DIR/openmpt), then DIR/tavir.exe and its tests with mingw-w64.
# WERROR=ON makes warnings errors, as in CI.
set -euo pipefail

# shellcheck source=SCRIPTDIR/cross-build-common.sh
. "$(dirname "$0")/cross-build-common.sh"
cross_build_dir build-win "${1:-}"

"$root/scripts/install-deps.sh"
"$root/scripts/install-windows-deps.sh"

build_host_pack
JOBS=$jobs "$root/scripts/build-openmpt.sh" windows "$dir/openmpt"

cmake --preset windows -S "$root" -B "$dir" -DTAVIR_HOST_PACK="$host/tavir-pack" \
  -DTAVIR_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j "$jobs"
