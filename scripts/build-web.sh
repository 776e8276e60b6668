#!/usr/bin/env bash
# Builds the browser version into DIR (default build-web) with the "web" preset: installs what
# is missing, builds the native build's tavir-pack to pack the assets, libopenmpt for wasm
# (once, in DIR/openmpt), then the page and the tests for node; the native build's tavir-render
# renders the page's preview still. WEB_SITE_URL, the address the page will be served from, gives
# the link preview's still its full address.
# TAVIR_WEB_PRESET=web-nosimd builds without -msimd128; WERROR=ON makes warnings errors, as in CI.
set -euo pipefail

# shellcheck source=SCRIPTDIR/cross-build-common.sh
. "$(dirname "$0")/cross-build-common.sh"
cross_build_dir build-web "${1:-}"

"$root/scripts/install-deps.sh"
"$root/scripts/install-web-deps.sh"

build_host_pack
# The page's preview still is rendered by the show's own tool, built for this machine.
cmake --build "$host" --target tavir-render -j "$jobs" >/dev/null
JOBS=$jobs "$root/scripts/build-openmpt.sh" wasm "$dir/openmpt"

cmake --preset "${TAVIR_WEB_PRESET:-web}" -S "$root" -B "$dir" -DTAVIR_HOST_PACK="$host/tavir-pack" \
  -DTAVIR_HOST_RENDER="$host/tavir-render" -DTAVIR_SITE_URL="${WEB_SITE_URL:-}" \
  -DTAVIR_OPENMPT_PREFIX="$dir/openmpt/install" -DTAVIR_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j "$jobs"
