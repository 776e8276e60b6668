#!/usr/bin/env bash
# Builds the browser version into DIR (default build-web) with the "web" preset: installs what
# is missing, builds the native build's tavir-pack to pack the assets, libopenmpt for wasm
# (once, in DIR/openmpt), then the page and the tests for node.
# TAVIR_WEB_PRESET=web-nosimd builds without -msimd128; WERROR=ON makes warnings errors, as in CI.
set -euo pipefail

# shellcheck source=SCRIPTDIR/cross-build-common.sh
. "$(dirname "$0")/cross-build-common.sh"
cross_build_dir build-web "${1:-}"

"$root/scripts/install-deps.sh"
"$root/scripts/install-web-deps.sh"

build_host_pack
JOBS=$jobs "$root/scripts/build-openmpt.sh" wasm "$dir/openmpt"

cmake --preset "${TAVIR_WEB_PRESET:-web}" -S "$root" -B "$dir" -DTAVIR_HOST_PACK="$host/tavir-pack" \
  -DTAVIR_OPENMPT_PREFIX="$dir/openmpt/install" -DTAVIR_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j "$jobs"
