#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its tests need, only those missing:
# the mingw-w64 cross compilers (posix threads), GoogleTest's sources (built for Windows with
# the tests), wine with its own fonts to run the programs, and Xvfb with xdotool and
# ImageMagick for the window tests. The host build that packs the assets needs
# scripts/install-deps.sh as well.
set -euo pipefail
exec "$(dirname "$0")/install-missing.sh" install-windows-deps \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest \
  wine wine64 fonts-wine libxrandr2 libxrender1 \
  xvfb xauth xdotool x11-utils imagemagick \
  cmake ninja-build make patch
