#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need, only those missing:
# emscripten (with node, which runs its tools and the core tests), Chromium for the page
# tests and node-ws to talk to it where node has no WebSocket of its own, GoogleTest's
# sources (built for wasm with the tests) and Python for the local server.
set -euo pipefail

"$(dirname "$0")/install-missing.sh" install-web-deps \
  emscripten nodejs node-ws chromium googletest python3 cmake ninja-build make
