#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need, only those missing:
# emscripten (with node, which runs its tools and the core tests), Chromium for the page
# tests, GoogleTest's sources (built for wasm with the tests) and Python for the local server.
set -euo pipefail

packages=(emscripten nodejs chromium googletest python3 cmake ninja-build make)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "install-web-deps: done"
fi

# The page tests talk to Chromium through node's WebSocket, which node 20 has behind a flag
# and later versions have on by default; older versions have none.
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "install-web-deps: node $(node --version) has no WebSocket; the page tests need node 20 or later" >&2
  exit 1
fi
