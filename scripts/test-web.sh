#!/usr/bin/env bash
# Tests the browser version: builds it (scripts/build-web.sh) and its archives (make web-dist),
# runs the core's, the loop's and the browser layer's suites under node, then the page in
# headless Chromium.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-web}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

"$root/scripts/build-web.sh" "$dir"
cmake --build "$dir" --target web_dist >/dev/null
ctest --test-dir "$dir" --output-on-failure -j "${JOBS:-$(nproc)}"

read -r -a ws <<<"$("$root/scripts/node-websocket-flag.sh")"
BUILD_WEB=$dir node "${ws[@]}" --test "$root/tests/web/page_test.mjs"
