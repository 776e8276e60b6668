#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need, only those missing:
# emscripten (with node, which runs its tools and the core tests), Chromium for the page
# tests, GoogleTest's sources (built for wasm with the tests) and Python for the local server.
set -euo pipefail

"$(dirname "$0")/install-missing.sh" install-web-deps \
  emscripten nodejs chromium googletest python3 cmake ninja-build make

# The page tests talk to Chromium through node's WebSocket, which node 20 has behind a flag
# and later versions have on by default; older versions have none.
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "install-web-deps: node $(node --version) has no WebSocket; the page tests need node 20 or later" >&2
  exit 1
fi
