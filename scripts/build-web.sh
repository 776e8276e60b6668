#!/usr/bin/env bash
# Builds the browser version into DIR (default build-web): installs what is missing, builds
# tavir-pack and tavir-render for this machine (in DIR/host) to pack the assets and render the
# page's preview still, libopenmpt for wasm (once,
# cached in DIR/openmpt), then the page and the tests for node.
# Extra compiler flags for the wasm code come from TAVIR_WEB_CXXFLAGS (default -msimd128);
# WERROR=ON makes warnings errors, as in CI; WEB_SITE_URL, the address the page will be served
# from, gives the link preview's still its full address.
set -euo pipefail

# shellcheck source=SCRIPTDIR/cross-build-common.sh
. "$(dirname "$0")/cross-build-common.sh"
cross_build_dir build-web "${1:-}"
flags=${TAVIR_WEB_CXXFLAGS--msimd128}

"$root/scripts/install-deps.sh"
"$root/scripts/install-web-deps.sh"
# Debian's emscripten finds its node modules (acorn) only there; the linker launcher keeps
# that for builds started by hand (cmake --build build-web).
export NODE_PATH=/usr/share/nodejs

build_host_pack
# The page's preview still is rendered by the show's own tool, built for this machine.
cmake --build "$native" --target tavir-render -j "$jobs" >/dev/null

"$root/scripts/build-openmpt-wasm.sh" "$dir/openmpt"

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DCMAKE_CXX_LINKER_LAUNCHER="env;NODE_PATH=$NODE_PATH" \
  -DTAVIR_HOST_PACK="$native/tavir-pack" \
  -DTAVIR_HOST_RENDER="$native/tavir-render" \
  -DTAVIR_OPENMPT_PREFIX="$dir/openmpt/install" \
  -DTAVIR_WERROR="${WERROR:-OFF}" \
  -DTAVIR_SITE_URL="${WEB_SITE_URL:-}" \
  -DCMAKE_CXX_FLAGS="-fexceptions $flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fexceptions" >/dev/null
cmake --build "$dir" -j "$jobs"
