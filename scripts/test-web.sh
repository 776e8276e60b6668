#!/usr/bin/env bash
# Tests the browser version: builds it (scripts/build-web.sh), runs the core's, the loop's and
# the browser layer's suites under node, then the page in headless Chromium.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-web}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

"$root/scripts/build-web.sh" "$dir"
ctest --test-dir "$dir" --output-on-failure -j "${JOBS:-$(nproc)}"

# node 20 keeps its WebSocket behind a flag; later versions have it on.
ws=()
node -e 'process.exit(typeof WebSocket === "undefined" ? 1 : 0)' || ws=(--experimental-websocket)
BUILD_WEB=$dir node "${ws[@]}" --test "$root/tests/web/page_test.mjs"
